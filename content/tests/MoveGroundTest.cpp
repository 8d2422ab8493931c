// The moving ground: pushed, it moves by its velocity and the velocity shrinks by its damping each
// frame, with no speed cap; it is terrain that weapons cannot hurt and that stops an enemy beam.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <boost/any.hpp>

#include "content/BasicEnemy.h"
#include "content/MoveGround.h"
#include "content/tests/ContentFixture.h"
#include "player/Laser.h"
#include "player/LaserBit.h"
#include "world/Kinds.h"

namespace trenzel::test {

class MoveGroundTest : public ContentTest {};

struct DampingCase {
    const char* name;
    vesk::vector4 push;
    float damping;
    bool byDefault;
};

class MoveGroundDampingTest : public MoveGroundTest, public ::testing::WithParamInterface<DampingCase> {};

// After n frames it has moved v (1 − dⁿ) ÷ (1 − d) and moves at v dⁿ; a push above the mixin's
// usual limit of 20 is not cut.
TEST_P(MoveGroundDampingTest, MovesByItsVelocityWhichShrinksByTheDampingEachFrame)
{
    const DampingCase& c = GetParam();
    start();
    const vesk::vector4 halves(100, 40, 40, 0);
    MoveGround* g = c.byDefault ? new MoveGround(halves) : new MoveGround(halves, c.damping);
    EXPECT_FLOAT_EQ(g->getDamping(), c.damping);
    const vesk::vector4 p0(300, -120, 0, 1);
    g->setPosition(p0);
    // How the boss pushes it.
    g->call("setVel", boost::any(c.push));
    step();
    EXPECT_NEAR(g->getRelativePosition().x, p0.x + c.push.x, 1e-4f);
    EXPECT_NEAR(g->getRelativePosition().y, p0.y + c.push.y, 1e-4f);
    EXPECT_NEAR(g->getVelocity().x, c.push.x * c.damping, 1e-4f);
    for (int n : {10, 60}) {
        step(n - (n == 10 ? 1 : 10));
        const double dn = std::pow(static_cast<double>(c.damping), n);
        const double moved = (1 - dn) / (1 - c.damping);
        EXPECT_NEAR(g->getRelativePosition().x, p0.x + c.push.x * moved, 2e-2) << n;
        EXPECT_NEAR(g->getRelativePosition().y, p0.y + c.push.y * moved, 2e-2) << n;
        EXPECT_NEAR(g->getVelocity().x, c.push.x * dn, 1e-3) << n;
        EXPECT_NEAR(g->getVelocity().y, c.push.y * dn, 1e-3) << n;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pushes, MoveGroundDampingTest,
    ::testing::Values(DampingCase{"leftByDefault", vesk::vector4(-6, 0, 0, 0), 0.98f, true},
                      DampingCase{"slantedSoft", vesk::vector4(3, 4, 0, 0), 0.9f, false},
                      DampingCase{"hardPushNotCapped", vesk::vector4(-30, 0, 0, 0), 0.98f, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Solid terrain with no life: damage and hits leave it, and a beam fired at it ends at its face.
TEST_F(MoveGroundTest, SolidTerrainThatStopsABeamAndTakesNoDamage)
{
    start();
    auto* g = new MoveGround(vesk::vector4(20, 100, 50, 0));
    g->setPosition(vesk::vector4(0, 0, 0, 1));
    EXPECT_EQ(g->getKind() & 0x404u, 0x404u);
    EXPECT_EQ(g->getKind() & 0x2u, 0u);
    EXPECT_NE(toGround(g), nullptr);
    auto* owner = new Enemy;
    owner->setBox(vesk::Box(vesk::vector4(5, 5, 5, 0)));
    owner->setPosition(vesk::vector4(-300, 0, 0, 1));
    auto* bit = new LaserBit(vesk::vector4(-300, 0, 0, 1), vesk::vector4(-300, 0, 0, 1), owner, 1);
    bit->setDirection(vesk::vector4(1, 0, 0, 0));
    send().sendDamage(ship(), g, 1000, nullptr);
    step(31 + 40);
    ASSERT_NE(bit->getLaser(), nullptr);
    // 40 frames of growth 20 would reach 800; the ground's face is 280 away.
    EXPECT_LE(bit->getLaser()->getLength(), 280.0f + 25.0f);
    EXPECT_GE(bit->getLaser()->getLength(), 280.0f - 25.0f);
    EXPECT_FALSE(g->isKilled());
    EXPECT_FALSE(g->isDestroyed());
}

} // namespace trenzel::test
