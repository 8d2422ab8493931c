// Stage 2's falling terrain and its lit-ground drawer in the step: each piece falls towards its
// rest height at its own pace, lands on it exactly and then only travels with the scroll; it is
// ground to everything, drawn only by the drawer, which lets go of killed pieces and light
// sources and takes its light from the live sources.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include <boost/any.hpp>

#include "content/stage2/FallGround.h"
#include "content/stage2/LightGroundDrawer.h"
#include "content/tests/ContentFixture.h"
#include "world/IGame.h"
#include "world/Optional.h"

namespace trenzel::test {

namespace {

using namespace stage2;

struct PieceCase {
    const char* name;
    std::function<FallPiece*()> make;
    float gravity, limit, restHeight, halfHeight;
};

// A game whose world does not scroll.
class StillWorldTest : public ContentTest {
protected:
    void startStill()
    {
        start();
        setScrollVelocity(vesk::vector4(0, 0, 0, 0));
    }
    void TearDown() override { resetWorld(); }
};

class FallPieceTest : public StillWorldTest, public ::testing::WithParamInterface<PieceCase> {};

TEST_P(FallPieceTest, FallsAtItsPaceLandsOnItsRestHeightThenTravelsWithTheScroll)
{
    const PieceCase& c = GetParam();
    startStill();
    FallPiece* piece = c.make();
    piece->setPosition(vesk::vector4(100, 300, 40, 1));
    EXPECT_EQ(piece->getKind(), 0x404u);
    EXPECT_EQ(piece->getDrawPriority(), -1);
    EXPECT_EQ(piece->getRestHeight(), c.restHeight);
    // Its bottom on the field's floor.
    EXPECT_FLOAT_EQ(c.restHeight - c.halfHeight, -250);

    // Gravity builds speed up to the limit, and no further.
    step();
    EXPECT_FLOAT_EQ(piece->getVelocity().y, -c.gravity);
    EXPECT_FLOAT_EQ(piece->getPosition().y, 300 - c.gravity);
    int frames = 1;
    float lowest = piece->getPosition().y;
    while (!piece->isSettled() && frames < 2000) {
        step();
        ++frames;
        ASSERT_LE(piece->getPosition().y, lowest) << "frame " << frames;
        ASSERT_GE(piece->getPosition().y, c.restHeight) << "frame " << frames;
        ASSERT_LE(-piece->getVelocity().y, c.limit + 1e-4f);
        lowest = piece->getPosition().y;
    }
    ASSERT_TRUE(piece->isSettled());
    // No faster than its limit allows, no slower than falling at it from the start... plus the
    // frames of speeding up.
    const float drop = 300 - c.restHeight;
    EXPECT_GE(frames, static_cast<int>(drop / c.limit));
    EXPECT_LE(frames, static_cast<int>(drop / c.limit + c.limit / c.gravity) + 2);
    EXPECT_EQ(piece->getPosition().y, c.restHeight);
    EXPECT_EQ(piece->getVelocity(), vesk::vector4(0, 0, 0, 0));
    // It settled into the plane meanwhile.
    EXPECT_LT(std::fabs(piece->getPosition().z), 40 * std::pow(0.98f, static_cast<float>(frames)) + 1e-3f);

    // Settled: the scroll alone moves it.
    setScrollVelocity(vesk::vector4(-0.5f, 0, 0, 0));
    const vesk::vector4 at = piece->getPosition();
    step(10);
    EXPECT_FLOAT_EQ(piece->getPosition().x, at.x - 5);
    EXPECT_EQ(piece->getPosition().y, c.restHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, FallPieceTest,
    ::testing::Values(PieceCase{"MiniFallBlock", [] { return static_cast<FallPiece*>(new MiniFallBlock); },
                                MiniFallBlock::gravity, MiniFallBlock::speedLimit, MiniFallBlock::restHeight, 12},
                      PieceCase{"MiniFallGround", [] { return static_cast<FallPiece*>(new MiniFallGround); },
                                MiniFallGround::gravity, MiniFallGround::speedLimit, MiniFallGround::restHeight, 8},
                      PieceCase{"FallGround", [] { return static_cast<FallPiece*>(new FallGround); }, FallGround::gravity,
                                FallGround::speedLimit, FallGround::restHeight, 20}),
    [](const ::testing::TestParamInfo<PieceCase>& info) { return std::string(info.param.name); });

class Stage2TerrainTest : public StillWorldTest {};

TEST_F(Stage2TerrainTest, APieceBelowItsRestHeightRisesToIt)
{
    startStill();
    auto* piece = new FallGround;
    piece->setPosition(vesk::vector4(0, -300, 0, 1));
    send().sendCall(nullptr, piece, "setRestHeight", boost::any(230.0f));
    int frames = 0;
    while (!piece->isSettled() && frames < 2000) {
        step();
        ++frames;
    }
    EXPECT_TRUE(piece->isSettled());
    EXPECT_EQ(piece->getPosition().y, 230);
}

TEST_F(Stage2TerrainTest, ABlastDoesNotShoveTerrainAndWeaponsDoNotBreakIt)
{
    startStill();
    auto* piece = new MiniFallGround;
    piece->setPosition(vesk::vector4(0, -242, 0, 1));
    step();
    ASSERT_TRUE(piece->isSettled());
    send().sendAccel(ship(), piece, vesk::vector4(5, 5, 0, 0));
    send().sendDamage(ship(), piece, 1000, nullptr);
    step(5);
    EXPECT_EQ(piece->getPosition(), vesk::vector4(0, -242, 0, 1));
    EXPECT_FALSE(piece->isKilled());
}

TEST_F(Stage2TerrainTest, DrawerListsLivePiecesAndLetsGoOfKilledOnes)
{
    startStill();
    auto* a = new MiniFallBlock;
    auto* b = new FallGround;
    LightGroundDrawer& drawer = LightGroundDrawer::get();
    EXPECT_EQ(&LightGroundDrawer::get(), &drawer);
    ASSERT_EQ(drawer.getPieces().size(), 2u);
    send().sendKill(nullptr, a);
    step(2);
    ASSERT_EQ(drawer.getPieces().size(), 1u);
    EXPECT_EQ(drawer.getPieces()[0], b);
    // A new game has a new drawer.
    game_->finish();
    game_.reset();
    startStill();
    EXPECT_TRUE(LightGroundDrawer::get().getPieces().empty());
}

class Lamp : public Optional, public ILightDirection {
public:
    explicit Lamp(const vesk::vector4& d) : direction_(d) {}
    vesk::vector4 getLightDirection() override { return direction_; }
    vesk::vector4 direction_;
};

TEST_F(Stage2TerrainTest, LightComesFromTheLiveSourcesElseFromAboveTheField)
{
    startStill();
    LightGroundDrawer& drawer = LightGroundDrawer::get();
    EXPECT_EQ(drawer.getLightDirection(), LightGroundDrawer::defaultLight);
    const vesk::vector4 d = LightGroundDrawer::defaultLight;
    EXPECT_NEAR(d.x * d.x + d.y * d.y + d.z * d.z, 1, 1e-6);
    EXPECT_GT(d.y, 0);

    auto* left = new Lamp(vesk::vector4(-3, 0, 0, 0));
    auto* up = new Lamp(vesk::vector4(0, 3, 0, 0));
    drawer.addLight(left);
    drawer.addLight(up);
    const vesk::vector4 both = drawer.getLightDirection();
    EXPECT_NEAR(both.x, -std::sqrt(0.5f), 1e-6);
    EXPECT_NEAR(both.y, std::sqrt(0.5f), 1e-6);
    EXPECT_EQ(both.w, 0);
    send().sendKill(nullptr, left);
    step();
    EXPECT_EQ(drawer.getLightDirection(), vesk::vector4(0, 1, 0, 0));
    send().sendKill(nullptr, up);
    step(2);
    EXPECT_EQ(drawer.getLightDirection(), LightGroundDrawer::defaultLight);
    // Only light sources count as light sources.
    EXPECT_THROW(drawer.addLight(new Optional), std::runtime_error);
}

} // namespace

} // namespace trenzel::test
