// Debris: weapons against slow and fast cubes, impacts, crushing, bounces, the owner of a push,
// score and charge, and the batch that draws them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/BasicEnemy.h"
#include "content/Fraction.h"
#include "content/tests/ContentFixture.h"
#include "vesk/Box.h"
#include "vesk/matrix44.h"
#include "world/Box.h"
#include "world/HaveBoxCollision.h"
#include "world/HavePosition.h"

namespace trenzel::test {

namespace {

// A fixed block of terrain far from everything, only ever a sender of contacts here.
class Wall : public HaveBoxCollision<Box<HavePosition<IGround>>> {
public:
    Wall()
    {
        setBox(vesk::Box(vesk::vector4(5, 5, 5, 0)));
        setPosition(vesk::vector4(0, 1300, 0, 1));
        getGame().registerObject(this);
    }
};

Fraction* pieceAt(const vesk::vector4& p, const vesk::vector4& v = vesk::vector4())
{
    auto* f = new Fraction;
    f->setPosition(p);
    f->setVelocity(v);
    return f;
}

} // namespace

class FractionTest : public ContentTest {
protected:
    // A contact of the kind the collision phase sends, queued at once between steps.
    void touch(GameObject* from, GameObject* to, const vesk::vector4& normal, float depth = 1)
    {
        send().sendCollide(from, to, to->getPosition(), normal, depth);
    }
};

TEST_F(FractionTest, SlowPieceShotByAShipScoresWithTheComboAndCharges)
{
    start();
    Fraction* f = pieceAt(vesk::vector4(0, 0, 0, 1));
    step();
    game_->addCombo(1000);
    send().sendDamage(ship(), f, 1, nullptr);
    step();
    EXPECT_TRUE(f->isDestroyed());
    EXPECT_FLOAT_EQ(game_->getScore(), 1.2f); // 1 × (1 + 1000 ÷ 5000)
    EXPECT_EQ(ship()->charge_, 1.0f);
    EXPECT_EQ(spritesOf<CubeExplode>(), 1u);
}

TEST_F(FractionTest, FastPieceIgnoresWeapons)
{
    start();
    Fraction* f = pieceAt(vesk::vector4(0, 0, 0, 1), vesk::vector4(9, 0, 0, 0));
    step();
    ASSERT_TRUE(f->isFast());
    EXPECT_EQ(f->getCollisionRadius(), 0.0f);
    send().sendDamage(ship(), f, 5, nullptr);
    step();
    EXPECT_FALSE(f->isDestroyed());
    EXPECT_EQ(game_->getScore(), 0.0f);
}

struct ImpactCase {
    const char* name;
    int mode;
    bool launchedByShip;
    float damage;
};

class FastImpactTest : public FractionTest, public ::testing::WithParamInterface<ImpactCase> {};

// A flung cube breaks on its first contact, hurts what it hit by the mode's amount and counts
// one hit for the ship that flung it.
TEST_P(FastImpactTest, BreaksOnFirstContactDealingTheModesDamage)
{
    const ImpactCase& c = GetParam();
    start(c.mode);
    auto* target = new Enemy;
    target->setBox(vesk::Box(vesk::vector4(10, 10, 10, 0)));
    target->setPosition(vesk::vector4(200, 0, 0, 1));
    target->setLife(100);
    Fraction* f = pieceAt(vesk::vector4(0, 0, 0, 1));
    step();
    send().sendAccel(c.launchedByShip ? static_cast<GameObject*>(ship()) : nullptr, f, vesk::vector4(12, 0, 0, 0));
    step();
    ASSERT_TRUE(f->isFast());
    EXPECT_EQ(f->getOwner(), c.launchedByShip ? ship() : nullptr);
    touch(target, f, vesk::vector4(-1, 0, 0, 0));
    int taken = 0;
    EXPECT_TRUE(destroyedWhenGone(f, 2, taken));
    step(2 - taken);
    EXPECT_FLOAT_EQ(target->getLife(), 100 - c.damage);
    EXPECT_EQ(game_->getCombo(), c.launchedByShip ? 1 : 0);
    // The cube is credited to its owner.
    EXPECT_FLOAT_EQ(game_->getScore(), c.launchedByShip ? 1.0002f : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Modes, FastImpactTest,
                         ::testing::Values(ImpactCase{"light", 0, true, 4.0f}, ImpactCase{"normal", 1, true, 2.7f},
                                           ImpactCase{"future", 4, true, 0.9f},
                                           ImpactCase{"unowned", 1, false, 2.7f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FractionTest, SqueezedBetweenFacingSurfacesBreaksWithoutCredit)
{
    start();
    Wall* left = new Wall;
    Wall* right = new Wall;
    Fraction* f = pieceAt(vesk::vector4(0, 0, 0, 1));
    step();
    send().sendAccel(ship(), f, vesk::vector4(1, 0, 0, 0)); // owned, yet slow
    step();
    touch(left, f, vesk::vector4(1, 0, 0, 0));
    touch(right, f, vesk::vector4(-1, 0, 0, 0));
    step();
    EXPECT_TRUE(f->isDestroyed());
    EXPECT_EQ(game_->getScore(), 0.0f);
    EXPECT_EQ(game_->getCombo(), 0);
    EXPECT_EQ(ship()->charge_, 0.0f);
}

TEST_F(FractionTest, SurfacesAtAnAngleOrOtherPiecesDoNotCrush)
{
    start();
    Wall* floor = new Wall;
    Wall* side = new Wall;
    Fraction* a = pieceAt(vesk::vector4(0, 0, 0, 1));
    Fraction* b = pieceAt(vesk::vector4(100, 0, 0, 1));
    Fraction* other = pieceAt(vesk::vector4(0, 100, 0, 1));
    step();
    touch(floor, a, vesk::vector4(0, 1, 0, 0));
    touch(side, a, vesk::vector4(1, 0, 0, 0));
    touch(floor, b, vesk::vector4(0, 1, 0, 0));
    touch(other, b, vesk::vector4(0, -1, 0, 0));
    step();
    EXPECT_FALSE(a->isDestroyed());
    EXPECT_FALSE(b->isDestroyed());
}

TEST_F(FractionTest, BouncesOffASurfaceKeepingFortyPercent)
{
    start();
    Wall* wall = new Wall;
    Fraction* f = pieceAt(vesk::vector4(0, 0, 0, 1), vesk::vector4(-3, 1, 0, 0));
    step();
    const vesk::vector4 before = f->getPosition();
    const vesk::vector4 v = f->getVelocity();
    touch(wall, f, vesk::vector4(1, 0, 0, 0), 2);
    step();
    // Reflected and scaled before this step's drift and move.
    const vesk::vector4 bounced(-0.4f * v.x, 0.4f * v.y, 0, 0);
    EXPECT_NEAR(f->getVelocity().x, bounced.x - 0.01f, 1e-5);
    EXPECT_NEAR(f->getVelocity().y, bounced.y, 1e-5);
    // Pushed out by the depth along the normal, then moved.
    EXPECT_NEAR(f->getPosition().x, before.x + 2 + f->getVelocity().x, 1e-4);
}

TEST_F(FractionTest, ARestingPieceIsNudgedOffWhatItTouches)
{
    start();
    Wall* wall = new Wall;
    Fraction* f = pieceAt(vesk::vector4(0, 0, 0, 1));
    step();
    touch(wall, f, vesk::vector4(0, 1, 0, 0), 0.5f);
    step();
    EXPECT_NEAR(f->getVelocity().y, 0.5f, 1e-6);
}

TEST_F(FractionTest, OwnerIsForgottenWhenTheShipDies)
{
    start();
    Fraction* f = pieceAt(vesk::vector4(0, 0, 0, 1));
    step();
    send().sendAccel(ship(), f, vesk::vector4(2, 0, 0, 0));
    step();
    EXPECT_EQ(f->getOwner(), ship());
    send().sendKill(nullptr, ship());
    step(2);
    EXPECT_EQ(f->getOwner(), nullptr);
}

TEST_F(FractionTest, GoneWhenFarOffScreen)
{
    start();
    // The camera at (0, 0, 500) with a 60° field sees about ±385 units at z = 0.
    Fraction* near = pieceAt(vesk::vector4(500, 0, 0, 1));
    Fraction* far = pieceAt(vesk::vector4(1000, 0, 0, 1));
    step();
    EXPECT_FALSE(near->isKilled());
    EXPECT_TRUE(far->isKilled());
}

TEST_F(FractionTest, GlowsWhileFastAndCoolsDown)
{
    start();
    Fraction* f = pieceAt(vesk::vector4(0, 0, 0, 1), vesk::vector4(0, 8, 0, 0));
    step(5);
    EXPECT_FLOAT_EQ(f->getGlow(), 0.6f);
    f->setVelocity(vesk::vector4());
    step(10);
    EXPECT_NEAR(f->getGlow(), 0.5f, 1e-5);
}

TEST_F(FractionTest, CallsSetAndAddVelocity)
{
    start();
    Fraction* f = pieceAt(vesk::vector4(0, 0, 0, 1));
    send().sendCall(nullptr, f, "setVel", vesk::vector4(1, 0, 0, 0));
    send().sendCall(nullptr, f, "accel", vesk::vector4(0, 6, 0, 0));
    step();
    EXPECT_TRUE(f->isFast());
    EXPECT_EQ(f->getOwner(), nullptr);
}

// The real collision phase: a cube flung at a block strikes it.
TEST_F(FractionTest, FlungPieceStrikesABlockThroughTheCollisionPhase)
{
    start();
    auto* target = new Enemy;
    target->setBox(vesk::Box(vesk::vector4(20, 20, 20, 0)));
    target->setPosition(vesk::vector4(100, 0, 0, 1));
    target->setLife(100);
    Fraction* f = pieceAt(vesk::vector4(0, 0, 0, 1));
    step();
    send().sendAccel(ship(), f, vesk::vector4(10, 0, 0, 0));
    int taken = 0;
    EXPECT_TRUE(destroyedWhenGone(f, 12, taken));
    step(12 - taken);
    EXPECT_FLOAT_EQ(target->getLife(), 100 - 2.7f);
    EXPECT_EQ(game_->getCombo(), 1);
}

TEST_F(FractionTest, DrawerListsTheLivePieces)
{
    start();
    Fraction* a = pieceAt(vesk::vector4(0, 0, 0, 1));
    pieceAt(vesk::vector4(10, 0, 0, 1));
    step();
    EXPECT_EQ(Fraction::Drawer::get().getPieces().size(), 2u);
    send().sendKill(nullptr, a);
    step(2);
    EXPECT_EQ(Fraction::Drawer::get().getPieces().size(), 1u);
}

// Every quad of a piece faces out of the cube, counter-clockwise seen from outside (the view culls
// the others) with its true normal. Seen by a camera, exactly the faces turned toward its eye are
// left, and nothing of a cube wholly outside its view.
TEST(FractionDrawer, QuadsFaceOutwardAndOnlyWhatTheEyeCanSeeIsLeft)
{
    const float colour[4] = {1, 1, 1, 1};
    auto sightFrom = [](const vesk::vector4& eye) {
        Fraction::Drawer::Sight sight;
        // 500 away, the view reaches about 276 to the sides and 207 up and down.
        sight.clip = vesk::perspectiveMatrix(45, 640.0f / 480.0f, 1, 2000) *
                     vesk::lookAtMatrix(eye, vesk::vector4(eye.x, eye.y, 0, 1), vesk::vector4(0, 1, 0, 0));
        sight.eye = eye;
        return sight;
    };
    vesk::matrix44 turned = vesk::translationMatrix(40.3f, -30.7f, 5.1f);
    turned.rotate(37.3f, 1, 2, 0.5f);
    struct Case {
        vesk::matrix44 m;
        vesk::vector4 eye;
        std::size_t faces; // that show
    };
    const Case cases[] = {
        {vesk::matrix44(), vesk::vector4(0, 0, 500, 1), 1},                      // straight on
        {vesk::translationMatrix(-200, 0, 0), vesk::vector4(0, 0, 500, 1), 2},   // +x and +z
        {vesk::translationMatrix(-200, 150, 0), vesk::vector4(0, 0, 500, 1), 3}, // +x, −y, +z
        {turned, vesk::vector4(0, 48, 500, 1), 3},
        {vesk::translationMatrix(279, 0, 0), vesk::vector4(0, 0, 500, 1), 2},    // across the edge
        {vesk::translationMatrix(600, 0, 0), vesk::vector4(0, 0, 500, 1), 0},    // outside
        {vesk::translationMatrix(0, 0, 600), vesk::vector4(0, 0, 500, 1), 0},    // behind the eye
    };
    for (const Case& c : cases) {
        std::vector<float> all, seen;
        const Fraction::Drawer::Sight sight = sightFrom(c.eye);
        Fraction::Drawer::appendCube(c.m, colour, nullptr, all);
        Fraction::Drawer::appendCube(c.m, colour, &sight, seen);
        ASSERT_EQ(all.size(), 6u * 4 * 10);
        const vesk::vector4 centre = vesk::transformPoint(c.m, vesk::vector4(0, 0, 0, 1));
        const vesk::Box cube(vesk::vector4(Fraction::halfEdge, Fraction::halfEdge, Fraction::halfEdge, 0));
        std::vector<vesk::vector4> corners;
        for (int i = 0; i < 8; ++i)
            corners.push_back(vesk::transformPoint(c.m, cube.corner(i)));
        for (std::size_t q = 0; q < 6; ++q) {
            const float* v = all.data() + q * 40;
            auto at = [v](int k) { return vesk::vector4(v[k * 10 + 7], v[k * 10 + 8], v[k * 10 + 9], 1); };
            const vesk::vector4 normal(v[4], v[5], v[6], 0);
            const vesk::vector4 wound = vesk::cross(at(1) - at(0), at(2) - at(0));
            EXPECT_GT(vesk::dot(vesk::normalise(wound), normal), 0.999f) << "quad " << q;
            EXPECT_GT(vesk::dot(normal, at(0) - centre), 4.4f) << "quad " << q; // outward, half the edge
            // The very floats of transforming the cube's corners: pictures stay as they were.
            for (int k = 0; k < 4; ++k) {
                const vesk::vector4 p = at(k);
                const bool onCorner = std::any_of(corners.begin(), corners.end(), [&](const vesk::vector4& corner) {
                    return corner.x == p.x && corner.y == p.y && corner.z == p.z;
                });
                EXPECT_TRUE(onCorner) << "quad " << q << " vertex " << k;
            }
        }
        EXPECT_EQ(seen.size(), c.faces * 4 * 10) << "cube at " << centre.x << ", " << centre.y << ", " << centre.z;
        // What is left are whole faces of the cube, each turned toward the eye.
        for (std::size_t q = 0; q < seen.size() / 40; ++q) {
            const float* v = seen.data() + q * 40;
            EXPECT_GT(vesk::dot(vesk::vector4(v[4], v[5], v[6], 0), c.eye - vesk::vector4(v[7], v[8], v[9], 1)), 0.0f);
        }
    }
}

} // namespace trenzel::test
