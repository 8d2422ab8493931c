// Stage 3's terrain in the step: falling blocks fall straight down in the world on a turned or
// turning layer and can be thrown by a ship's blast into other things; the grounds keep to
// their parent's frame (StaticGround, within its own bound) or ride the scroll (DynamicGround).

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "content/DynamicBlock.h"
#include "content/DynamicGround.h"
#include "content/MediumBlock.h"
#include "content/StaticGround.h"
#include "content/tests/ContentFixture.h"
#include "world/IGame.h"
#include "world/Layer.h"

namespace trenzel::test {

namespace {

// Steps terrain objects frame by frame and compares their motion with hand-worked figures. Objects
// are placed with setPosition in their parent layer's frame but read back with getPosition in the
// world's, so under a turned layer the two differ. A test starts the world, sets the scroll, lets
// any layer take one step, then attaches and places its objects; pushes go out through sendAccel
// and their effect is read after the next step. The block tests run with no scroll, while the
// ground tests set one to tell what follows it from what does not.
class StillWorldTest : public ContentTest {
protected:
    // The scroll is zeroed after the start, so that a block's motion comes only from its own
    // velocity and its layer's turning.
    void startStill()
    {
        start();
        setScrollVelocity(vesk::vector4(0, 0, 0, 0));
    }
    void TearDown() override { resetWorld(); }
    // A layer at the origin turned by `angle` degrees, turning `speed` a frame.
    RotLayer* layer(float angle, float speed)
    {
        auto* l = new RotLayer;
        l->setRotate(angle);
        l->setRotateSpeed(speed);
        return l;
    }
};

// Holds a factory, not an object: gtest builds the parameters before a test body runs, when
// start() has not yet been called.
struct FallCase {
    const char* name;
    std::function<FallingBlock*()> make;
    float angle, speed;
};

// Uses WithParamInterface because the fixture already derives from gtest's Test; TestWithParam
// would bring in a second Test base.
class FallingBlockTest : public StillWorldTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(FallingBlockTest, FallsStraightDownInTheWorldWhateverTheLayerDoes)
{
    const FallCase& c = GetParam();
    startStill();
    RotLayer* l = layer(c.angle, c.speed);
    step();
    FallingBlock* block = c.make();
    block->setParent(l);
    EXPECT_EQ(block->getKind(), 0x402u);
    // Put at the layer's centre, so that the layer's turning does not carry it at first.
    block->setPosition(vesk::vector4(0, 0, 0, 1));
    vesk::vector4 last = block->getPosition();
    for (int frame = 1; frame <= 40; ++frame) {
        step();
        const vesk::vector4 p = block->getPosition();
        // The world velocity builds straight down by 0.025 a frame.
        const vesk::vector4 v = block->getVelocity();
        ASSERT_NEAR(v.x, 0, 1e-5) << "frame " << frame;
        ASSERT_NEAR(v.y, -FallingBlock::gravity * frame, 1e-5) << "frame " << frame;
        // On a turning layer the block is also carried round, so its move no longer equals its
        // velocity and only the velocity checks above hold exactly.
        if (c.speed == 0) {
            // A still layer adds nothing: each frame's move is the world velocity.
            ASSERT_NEAR(p.x - last.x, 0, 1e-3) << "frame " << frame;
            ASSERT_NEAR(p.y - last.y, v.y, 1e-3) << "frame " << frame;
        }
        last = p;
    }
    // Velocity grows before the move, so the drop is 0.025 × (1 + … + 40) = 20.5. Moving first
    // would give 19.5 and fail the tolerance. The turning cases need only pass half of it, 10.25.
    if (c.speed == 0)
        EXPECT_NEAR(block->getPosition().y, -FallingBlock::gravity * 40 * 41 / 2, 1e-2);
    else
        // Carried round a little by the layer, but still below where it started.
        EXPECT_LT(block->getPosition().y, -FallingBlock::gravity * 40 * 41 / 2 * 0.5f);
}

// The last argument makes each case's name part of the test's name, so names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Layers, FallingBlockTest,
    ::testing::Values(FallCase{"BlockUnturned", [] { return static_cast<FallingBlock*>(new DynamicBlock); }, 0, 0},
                      FallCase{"BlockQuarterTurned", [] { return static_cast<FallingBlock*>(new DynamicBlock); }, 90, 0},
                      FallCase{"BlockTurning", [] { return static_cast<FallingBlock*>(new DynamicBlock); }, 30, 1.5f},
                      FallCase{"PillarTurned", [] { return static_cast<FallingBlock*>(new PillerBlock); }, 135, 0},
                      FallCase{"PillarTurning", [] { return static_cast<FallingBlock*>(new PillerBlock); }, -45, -2}),
    [](const ::testing::TestParamInfo<FallCase>& info) { return std::string(info.param.name); });

class Stage3TerrainTest : public StillWorldTest {};

TEST_F(Stage3TerrainTest, ABlastThrowsABlockAlongTheWorldAndItBreaksOnWhatItHitsToTheShipsCredit)
{
    startStill();
    RotLayer* l = layer(90, 0);
    step();
    auto* block = new DynamicBlock;
    block->setParent(l);
    // World (0, 100): in a layer turned a quarter, that is (100, 0).
    block->setPosition(vesk::vector4(100, 0, 0, 1));
    auto* target = new MediumBlock;
    // The target has no parent, so this is a world position, 200 to the right of the block and
    // level with it.
    target->setPosition(vesk::vector4(200, 100, 0, 1));
    const float targetLife = target->getLife();
    ASSERT_NEAR(block->getPosition().x, 0, 1e-3);
    ASSERT_NEAR(block->getPosition().y, 100, 1e-3);

    send().sendAccel(ship(), block, vesk::vector4(10, 0, 0, 0));
    step();
    EXPECT_EQ(block->getThrower(), ship());
    EXPECT_NEAR(block->getVelocity().x, 10, 1e-4);
    // Along world x, not layer x.
    EXPECT_GT(block->getPosition().x, 9);
    EXPECT_NEAR(block->getPosition().y, 100, 0.1);

    int frames = 0;
    // At 10 a frame the 200 units take about 20 frames, in which the block drops only some 5 units
    // and still meets the target. The limit of 60 ends the loop if it misses.
    while (!block->isKilled() && frames < 60) {
        step();
        ++frames;
    }
    ASSERT_TRUE(block->isDestroyed());
    // One more step, so that damage sent in the step the block broke has reached the target before
    // its life is read.
    step();
    EXPECT_FLOAT_EQ(target->getLife(), targetLife - block->getImpactDamage());
    EXPECT_FLOAT_EQ(ship()->charge_, 30);
}

TEST_F(Stage3TerrainTest, OnlyAShipsStrongPushThrowsAndAnUnthrownBlockHurtsNothing)
{
    startStill();
    auto* soft = new DynamicBlock;
    soft->setPosition(vesk::vector4(0, 0, 0, 1));
    auto* fromEnemy = new DynamicBlock;
    fromEnemy->setPosition(vesk::vector4(300, 0, 0, 1));
    auto* below = new MediumBlock;
    below->setPosition(vesk::vector4(0, -60, 0, 1));
    auto* below2 = new MediumBlock;
    below2->setPosition(vesk::vector4(300, -60, 0, 1));
    send().sendAccel(ship(), soft, vesk::vector4(0, -FallingBlock::throwPush * 0.9f, 0, 0));
    // The same strength throws a block when the ship sends it, so only the sender differs here.
    // Thrown at 10 a frame, the block would cover the 60 units to its neighbour well within the 30
    // steps.
    send().sendAccel(below, fromEnemy, vesk::vector4(0, -10, 0, 0));
    step(30);
    EXPECT_EQ(soft->getThrower(), nullptr);
    EXPECT_EQ(fromEnemy->getThrower(), nullptr);
    EXPECT_FALSE(soft->isKilled());
    EXPECT_FALSE(fromEnemy->isKilled());
    EXPECT_FLOAT_EQ(below->getLife(), 50);
    EXPECT_FLOAT_EQ(below2->getLife(), 50);
}

TEST_F(Stage3TerrainTest, AThrownPillarIsHeavyGoesOnThroughWhatItHitsAndHurtsItWhileTheyTouch)
{
    startStill();
    auto* pillar = new PillerBlock;
    pillar->setPosition(vesk::vector4(0, 0, 0, 1));
    auto* target = new MediumBlock;
    target->setPosition(vesk::vector4(60, 0, 0, 1));
    send().sendAccel(ship(), pillar, vesk::vector4(10, 0, 0, 0));
    step();
    // The pillar takes a quarter of the push: 10 becomes 2.5, where a DynamicBlock takes the full
    // 10.
    EXPECT_NEAR(pillar->getVelocity().x, 2.5f, 1e-5);
    // With the step above this makes 31 moves of 2.5, or 77.5, which carries the pillar past the
    // target's centre at 60.
    step(30);
    EXPECT_FALSE(pillar->isKilled());
    EXPECT_GT(pillar->getPosition().x, 60);
    const float taken = 50 - target->getLife();
    // At least two impacts show that the damage repeats during contact; the ceiling of 40 lies
    // above the 31 steps run, so several impacts a step would break it.
    EXPECT_GE(taken, 2 * pillar->getImpactDamage());
    EXPECT_LE(taken, 40 * pillar->getImpactDamage());
}

struct BoundCase {
    vesk::vector4 at;
    bool stays;
};

TEST_F(Stage3TerrainTest, StaticGroundStaysPutInItsLayerAndLeavesOnlyBeyondItsBound)
{
    // Pairs one unit either side of each limit: x ±1500, z ±1000, and y from −1500 up to only
    // 1000, so the bound is not symmetric in y.
    const BoundCase cases[] = {
        {vesk::vector4(0, -1499, 0, 1), true},     {vesk::vector4(0, -1501, 0, 1), false},
        {vesk::vector4(0, 999, 0, 1), true},       {vesk::vector4(0, 1001, 0, 1), false},
        {vesk::vector4(1499, 0, 999, 1), true},    {vesk::vector4(1501, 0, 0, 1), false},
        {vesk::vector4(-1501, 0, 0, 1), false},    {vesk::vector4(0, 0, -1001, 1), false},
        {vesk::vector4(-1499, 0, -999, 1), true},  {vesk::vector4(0, 0, 1001, 1), false},
    };
    start();
    // The world scrolls; static terrain does not follow it.
    setScrollVelocity(vesk::vector4(0, 0.4f, 0, 0));
    // Ids are kept instead of pointers because some pieces are gone after the steps; looking up a
    // removed id gives null.
    std::vector<unsigned> ids;
    for (const BoundCase& c : cases) {
        auto* g = new StaticGround;
        g->setPosition(c.at);
        EXPECT_EQ(g->getKind(), 0x404u);
        ids.push_back(g->getId());
    }
    step(3);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        GameObject* g = game_->findObject(ids[i]);
        EXPECT_EQ(g != nullptr, cases[i].stays) << "case " << i;
        if (g) {
            // Exact equality: following the scroll for three steps would have shifted y by 1.2.
            EXPECT_EQ(g->getPosition(), cases[i].at) << "case " << i;
        }
    }
}

TEST_F(Stage3TerrainTest, DynamicGroundRidesTheScrollAndItsVelocityInWorldTermsAndIgnoresBlasts)
{
    start();
    const vesk::vector4 scroll(0, 0.4f, 0, 0);
    setScrollVelocity(scroll);
    RotLayer* l = layer(90, 0);
    step();
    auto* riding = new DynamicGround;
    riding->setParent(l);
    riding->setPosition(vesk::vector4(0, 0, 50, 1));
    auto* sliding = new DynamicGround;
    sliding->setParent(l);
    sliding->setPosition(vesk::vector4(0, 200, 0, 1));
    // World terms: ten frames move it by −10 in x. Read in the layer's quarter-turned frame, the
    // same vector would move it along y instead.
    sliding->setVelocity(vesk::vector4(-1, 0, 0, 0));
    const vesk::vector4 slidFrom = sliding->getPosition();
    send().sendAccel(ship(), riding, vesk::vector4(20, 0, 0, 0));
    step(10);
    EXPECT_NEAR(riding->getPosition().x, 0, 1e-3);
    EXPECT_NEAR(riding->getPosition().y, 4, 1e-3);
    // Depth shrinks by 2 % a frame towards z = 0: 50 becomes about 40.85 after ten frames.
    EXPECT_NEAR(riding->getPosition().z, 50 * std::pow(0.98f, 10.0f), 1e-3);
    EXPECT_NEAR(sliding->getPosition().x, slidFrom.x - 10, 1e-3);
    EXPECT_NEAR(sliding->getPosition().y, slidFrom.y + 4, 1e-3);
    EXPECT_EQ(riding->getKind(), 0x404u);
}

} // namespace

} // namespace trenzel::test
