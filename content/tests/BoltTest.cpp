// The bolt: its body, the eased 60-unit launch over 30 game frames, the straight and the rushing
// flight after it (2 × velocity + scroll a frame, under their acceleration and speed limit), and
// ramming whatever solid it touches but debris.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/Bolt.h"
#include "content/Fraction.h"
#include "content/LargeBlock.h"
#include "content/tests/ContentFixture.h"

namespace trenzel::test {

namespace {

Bolt* boltAt(const vesk::vector4& p, const vesk::vector4& direction)
{
    auto* b = new Bolt;
    b->setPosition(p);
    b->setDirection(direction);
    return b;
}

vesk::vector4 flat(const vesk::vector4& v) { return vesk::vector4(v.x, v.y, 0, 0); }

} // namespace

class BoltTest : public ContentTest {};

TEST_F(BoltTest, ASmallBodyOfLifeTwoWorthFiveCharge)
{
    start();
    Bolt* b = boltAt(vesk::vector4(0, 100, 0, 1), vesk::vector4(1, 0, 0, 0));
    EXPECT_FLOAT_EQ(b->getLife(), 2);
    EXPECT_FLOAT_EQ(b->getChargeAward(), 5);
    EXPECT_FLOAT_EQ(b->getBox().maximum().x, 15);
    EXPECT_FLOAT_EQ(b->getBox().maximum().y, 7);
    EXPECT_FLOAT_EQ(b->getBox().maximum().z, 7);
}

struct LaunchCase {
    const char* name;
    bool rush;
    vesk::vector4 direction;
};

class BoltLaunchTest : public BoltTest, public ::testing::WithParamInterface<LaunchCase> {};

// Over 30 game frames the bolt moves 60 along its direction with sine easing, on top of the
// scroll; nothing of its own velocity yet.
TEST_P(BoltLaunchTest, LaunchesSixtyAlongItsDirectionInThirtyFrames)
{
    const LaunchCase& c = GetParam();
    start();
    // The ship far off to the side, so that the rush turns noticeably.
    const vesk::vector4 p0(0, 0, 0, 1);
    Bolt* b = boltAt(p0, c.direction);
    const vesk::vector4 d = b->getDirection();
    if (c.rush)
        b->setControler(new Bolt_Rush);
    else
        b->setControler(new Bolt_Straight);
    const vesk::vector4 scroll = getScrollVelocity();
    const struct {
        int frames;
        float eased;
    } marks[] = {{1, std::sin(3.14159265f / 60)}, {15, std::sin(3.14159265f / 4)}, {29, std::sin(3.14159265f * 29 / 60)}, {30, 1}};
    int done = 0;
    for (const auto& m : marks) {
        step(m.frames - done);
        done = m.frames;
        const vesk::vector4 want = p0 + d * (60 * m.eased) + scroll * static_cast<float>(m.frames);
        // The straight bolt's first push comes on the launch's last frame, with its own move.
        const vesk::vector4 at = b->getRelativePosition() - b->getVelocity();
        EXPECT_NEAR(at.x, want.x, 2e-3f) << m.frames;
        EXPECT_NEAR(at.y, want.y, 2e-3f) << m.frames;
        if (m.frames < 30)
            EXPECT_FLOAT_EQ(vesk::length(b->getVelocity()), 0) << m.frames;
    }
}

INSTANTIATE_TEST_SUITE_P(Bolts, BoltLaunchTest,
                         ::testing::Values(LaunchCase{"straightLeft", false, vesk::vector4(-1, 0, 0, 0)},
                                           LaunchCase{"straightSlanted", false, vesk::vector4(0.6f, -0.8f, 0, 0)},
                                           LaunchCase{"rushDown", true, vesk::vector4(0, -1, 0, 0)}),
                         [](const auto& info) { return std::string(info.param.name); });

// After the launch the straight bolt pushes 0.05 a frame along its direction up to 3, and moves
// twice its velocity plus the scroll each frame.
TEST_F(BoltTest, StraightSpeedsUpAlongItsHeadingToThree)
{
    start();
    const vesk::vector4 d(0, -1, 0, 0);
    Bolt* b = boltAt(vesk::vector4(0, 300, 0, 1), d);
    b->setControler(new Bolt_Straight);
    step(30);
    EXPECT_NEAR(b->getAcceleration().y, -Bolt_Straight::thrust, 1e-6f);
    EXPECT_FLOAT_EQ(b->getSpeedLimit(), Bolt_Straight::topSpeed);
    step(10);
    // Eleven frames of 0.05: the first push came on the launch's last frame.
    EXPECT_NEAR(b->getVelocity().y, -0.55f, 1e-4f);
    step(60);
    EXPECT_NEAR(b->getVelocity().y, -3.0f, 1e-4f);
    EXPECT_NEAR(b->getVelocity().x, 0.0f, 1e-2f);
    const vesk::vector4 before = b->getRelativePosition();
    step();
    const vesk::vector4 moved = b->getRelativePosition() - before;
    const vesk::vector4 want = b->getVelocity() * 2.0f + getScrollVelocity();
    EXPECT_NEAR(moved.x, want.x, 1e-3f);
    EXPECT_NEAR(moved.y, want.y, 1e-3f);
}

// After the launch the rushing bolt turns towards the ship for 40 frames without speed, then
// pushes 0.03 a frame along its new heading up to 2.
TEST_F(BoltTest, RushTurnsTowardsTheShipForFortyFramesThenSpeedsUpToTwo)
{
    start();
    // The bolt heads down; the ship is off to its right.
    ship()->place(vesk::vector4(400, 0, 0, 1));
    Bolt* b = boltAt(vesk::vector4(0, 0, 0, 1), vesk::vector4(0, -1, 0, 0));
    b->setControler(new Bolt_Rush);
    step(30);
    EXPECT_NEAR(b->getDirection().y, -1, 1e-5f);
    step(39);
    EXPECT_FLOAT_EQ(vesk::length(b->getAcceleration()), 0);
    EXPECT_FLOAT_EQ(vesk::length(b->getVelocity()), 0);
    step();
    // Turned well round towards +x, and now pushing along its heading.
    const vesk::vector4 heading = b->getDirection();
    EXPECT_GT(heading.x, 0.8f);
    const vesk::vector4 push = b->getAcceleration();
    EXPECT_NEAR(push.x, heading.x * Bolt_Rush::thrust, 1e-6f);
    EXPECT_NEAR(push.y, heading.y * Bolt_Rush::thrust, 1e-6f);
    EXPECT_FLOAT_EQ(b->getSpeedLimit(), Bolt_Rush::topSpeed);
    step(100);
    EXPECT_NEAR(vesk::length(flat(b->getVelocity())), 2.0f, 1e-4f);
    // No more turning: the heading stays.
    EXPECT_NEAR(b->getDirection().x, heading.x, 1e-6f);
}

// A bolt that touches a solid takes 5 off it and breaks; debris does not stop it.
TEST_F(BoltTest, RamsASolidForFiveButPassesDebris)
{
    Game& game = start();
    auto* block = new LargeBlock;
    block->setPosition(vesk::vector4(0, 200, 0, 1));
    Bolt* b = boltAt(vesk::vector4(0, 160, 0, 1), vesk::vector4(1, 0, 0, 0));
    auto* cube = new Fraction;
    cube->setPosition(vesk::vector4(300, -200, 0, 1));
    Bolt* past = boltAt(vesk::vector4(300, -200, 0, 1), vesk::vector4(1, 0, 0, 0));
    const unsigned pastId = past->getId();
    int taken = 0;
    EXPECT_TRUE(destroyedWhenGone(b, 5, taken));
    step();
    EXPECT_FLOAT_EQ(block->getLife(), 100 - Bolt::ramDamage);
    ASSERT_NE(game.findObject(pastId), nullptr);
    EXPECT_FALSE(past->isDestroyed());
}

} // namespace trenzel::test
