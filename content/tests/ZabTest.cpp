// The zab: its core and four corner arms, the straight and rushing thrusts, terrain breaking
// it, and a blasted zab turned into a projectile credited to the ship that blasted it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/Zab.h"
#include "content/tests/ContentFixture.h"
#include "world/Box.h"
#include "world/HaveBoxCollision.h"
#include "world/HavePosition.h"

namespace trenzel::test {

namespace {

class Block : public HaveBoxCollision<Box<HavePosition<IGround>>> {
public:
    Block(const vesk::vector4& centre, const vesk::vector4& halfExtents)
    {
        setBox(vesk::Box(halfExtents));
        setPosition(centre);
        getGame().registerObject(this);
    }
};

Zab* zabAt(const vesk::vector4& p)
{
    auto* z = new Zab;
    z->setPosition(p);
    return z;
}

// A plain target of the given life and award.
Enemy* targetAt(const vesk::vector4& p, float life, float award)
{
    auto* e = new Enemy;
    e->setBox(vesk::Box(vesk::vector4(10, 10, 10, 0)));
    e->setPosition(p);
    e->setLife(life);
    e->setChargeAward(award);
    return e;
}

} // namespace

class ZabTest : public ContentTest {};

TEST_F(ZabTest, CoreOnFourCornerArmsOfLifeThree)
{
    start();
    Zab* z = zabAt(vesk::vector4(0, 200, 0, 1));
    EXPECT_FLOAT_EQ(z->getBox().maximum().x, 10);
    EXPECT_FLOAT_EQ(z->getLife(), 1);
    EXPECT_FLOAT_EQ(z->getChargeAward(), 25);
    const float sx[4] = {1, -1, -1, 1};
    const float sy[4] = {1, 1, -1, -1};
    for (int i = 0; i < Zab::partCount; ++i) {
        Zab::Parts* p = z->getPart(i);
        ASSERT_NE(p, nullptr);
        EXPECT_FLOAT_EQ(p->getLife(), 3) << i;
        EXPECT_EQ(p->getGroup(), z->getGroup()) << i;
        const vesk::Box b = p->getBox();
        // |x| and |y| from 2 to 25 in its own corner.
        EXPECT_FLOAT_EQ(std::fmin(b.minimum().x * sx[i], b.maximum().x * sx[i]), 2) << i;
        EXPECT_FLOAT_EQ(std::fmax(b.minimum().x * sx[i], b.maximum().x * sx[i]), 25) << i;
        EXPECT_FLOAT_EQ(std::fmin(b.minimum().y * sy[i], b.maximum().y * sy[i]), 2) << i;
        EXPECT_FLOAT_EQ(std::fmax(b.minimum().y * sy[i], b.maximum().y * sy[i]), 25) << i;
    }
}

struct ThrustCase {
    const char* name;
    bool rush;
    int stopAt;
};

class ZabThrustTest : public ZabTest, public ::testing::WithParamInterface<ThrustCase> {};

// No push before its frame 60; from 60 acceleration 0.1 along D (or towards the ship); none
// again from 75 (straight) or 79 (rush).
TEST_P(ZabThrustTest, PushesFromSixtyUntilItsStop)
{
    const ThrustCase& c = GetParam();
    start();
    // The ship straight below, so the rush pushes along −y.
    ship()->place(vesk::vector4(0, -300, 0, 1));
    Zab* z = zabAt(vesk::vector4(0, 200, 0, 1));
    const vesk::vector4 want = c.rush ? vesk::vector4(0, -0.1f, 0, 0) : vesk::vector4(0.06f, 0.08f, 0, 0);
    if (c.rush)
        z->setControler(new Zab_Rush);
    else
        z->setControler(new Zab_Straight(vesk::vector4(3, 4, 0, 0)));
    step(59);
    EXPECT_FLOAT_EQ(vesk::length(z->getAcceleration()), 0);
    EXPECT_FLOAT_EQ(vesk::length(z->getVelocity()), 0);
    step();
    EXPECT_NEAR(z->getAcceleration().x, want.x, 1e-5f);
    EXPECT_NEAR(z->getAcceleration().y, want.y, 1e-5f);
    step(c.stopAt - 61);
    EXPECT_NEAR(z->getAcceleration().y, want.y, 1e-5f);
    step();
    EXPECT_FLOAT_EQ(vesk::length(z->getAcceleration()), 0);
    const float speed = vesk::length(z->getVelocity());
    EXPECT_GT(speed, 0.1f * (c.stopAt - 60) * 0.8f);
    step(5);
    EXPECT_LE(vesk::length(z->getVelocity()), speed);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ZabThrustTest,
                         ::testing::Values(ThrustCase{"straight", false, 75}, ThrustCase{"rush", true, 79}),
                         [](const auto& info) { return std::string(info.param.name); });

// Following the scroll adds the world's scroll each frame.
TEST_F(ZabTest, FollowingTheScrollMovesWithIt)
{
    start();
    Zab* still = zabAt(vesk::vector4(-200, 200, 0, 1));
    still->setControler(new Zab_Straight(vesk::vector4(1, 0, 0, 0)));
    Zab* follows = zabAt(vesk::vector4(200, 200, 0, 1));
    follows->setControler(new Zab_Straight(vesk::vector4(1, 0, 0, 0), true));
    step(30);
    const vesk::vector4 scroll = getScrollVelocity();
    const vesk::vector4 moved = (follows->getRelativePosition() - vesk::vector4(200, 200, 0, 1)) -
                                (still->getRelativePosition() - vesk::vector4(-200, 200, 0, 1));
    EXPECT_NEAR(moved.x, scroll.x * 30, 1e-3f);
    EXPECT_NEAR(moved.y, scroll.y * 30, 1e-3f);
}

TEST_F(ZabTest, TerrainBreaksIt)
{
    start();
    Zab* z = zabAt(vesk::vector4(0, 200, 0, 1));
    new Block(vesk::vector4(0, 215, 0, 0), vesk::vector4(10, 10, 10, 0));
    int taken = 0;
    EXPECT_TRUE(destroyedWhenGone(z, 5, taken));
}

struct RamCase {
    const char* name;
    float push;        // the blast's speed along x
    bool blasted;      // pushed by the ship's Accel (else by a script)
    bool shipDies;     // the ship dies before the hit
    bool hits;         // the zab breaks and the target takes 10
    bool credited;     // the ship gets both awards
};

class ZabRamTest : public ZabTest, public ::testing::WithParamInterface<RamCase> {};

// A zab faster than 4 breaks on the enemy it touches, which takes 10; a ship's blast makes the
// ship the one credited with both. Slow, nothing happens; unblasted or with its blaster dead, no
// one is credited.
TEST_P(ZabRamTest, BlastedZabIsAProjectileOfItsShip)
{
    const RamCase& c = GetParam();
    Game& game = start();
    Zab* z = zabAt(vesk::vector4(0, 200, 0, 1));
    // Out of reach until pushed: the zab's arms reach 25, the target's box 10.
    Enemy* target = targetAt(vesk::vector4(60, 200, 0, 1), 10, 7);
    const unsigned targetId = target->getId();
    const vesk::vector4 push(c.push, 0, 0, 0);
    if (c.blasted)
        send().sendAccel(ship(), z, push);
    else
        z->setVelocity(push);
    step();
    if (c.shipDies) {
        ASSERT_NE(z->getBlaster(), nullptr);
        send().sendKill(nullptr, ship());
        step();
        EXPECT_EQ(z->getBlaster(), nullptr);
    }
    const float charge = c.shipDies ? 0 : ship()->charge_;
    int taken = 0;
    const bool destroyed = destroyedWhenGone(z, c.hits ? 30 : 20, taken);
    EXPECT_EQ(destroyed, c.hits);
    if (c.hits) {
        // The target had 10: it breaks too.
        step(2);
        EXPECT_EQ(game.findObject(targetId), nullptr);
        if (!c.shipDies)
            EXPECT_FLOAT_EQ(ship()->charge_ - charge, c.credited ? 25 + 7 : 0);
    } else {
        ASSERT_NE(game.findObject(targetId), nullptr);
        EXPECT_FLOAT_EQ(target->getLife(), 10);
        EXPECT_FLOAT_EQ(ship()->charge_, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ZabRamTest,
                         ::testing::Values(RamCase{"blastedFast", 6, true, false, true, true},
                                           RamCase{"blastedSlow", 3, true, false, false, false},
                                           RamCase{"pushedFast", 6, false, false, true, false},
                                           RamCase{"blasterDied", 6, true, true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Damage 10 exactly: a sturdier target is left with its life less 10.
TEST_F(ZabRamTest, DealsTen)
{
    start();
    Zab* z = zabAt(vesk::vector4(0, 200, 0, 1));
    Enemy* target = targetAt(vesk::vector4(60, 200, 0, 1), 25, 7);
    send().sendAccel(ship(), z, vesk::vector4(6, 0, 0, 0));
    step();
    EXPECT_EQ(z->getBlaster(), ship());
    int taken = 0;
    EXPECT_TRUE(destroyedWhenGone(z, 30, taken));
    EXPECT_FLOAT_EQ(target->getLife(), 15);
}

} // namespace trenzel::test
