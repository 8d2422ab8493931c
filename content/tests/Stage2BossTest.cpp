// Stage 2's boss: the core's doubled hits from debris and blocks (and its invincible mode), the
// ring parts passing hits on, the phase change at 0.45 of the core's life, the clock, the
// time-out, the corridor it lays, the bursts that knock its blocks, its mines and fighters, and
// the death sequence.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/Fighter.h"
#include "content/Fraction.h"
#include "content/HeavyFighter.h"
#include "content/MediumBlock.h"
#include "content/Mine.h"
#include "content/MineBurst.h"
#include "content/stage2/Boss.h"
#include "content/stage2/BossCore.h"
#include "content/stage2/BoundBurstMine.h"
#include "content/stage2/Burst.h"
#include "content/stage2/Fighter_Turn.h"
#include "content/stage2/HeavyFighter_Run.h"
#include "content/stage2/LGround.h"
#include "content/tests/ContentFixture.h"

namespace trenzel::test {

namespace {

using stage2::Boss;

// Plays the stage 2 boss fight, and its bursts, mines, fighters and corridor pieces by themselves,
// one frame at a time, and compares lives, places and counts with the constants of the classes
// under test. A boss test calls begin(), which makes a game and the boss; toPhase1() then runs the
// entry, before which the core takes no damage, and toDeathFrame() waits within the death
// sequence. Tests of a single piece call start() alone, so boss_ stays null there and core() must
// not be used. Objects can go during a step, so tests that may outlast one keep its id and look it
// up again.
class Stage2BossTest : public ContentTest {
protected:
    // The scroll is set to zero before the boss is made, so the corridor's travel starts from
    // rest. timeLimit counts frames; the time-out test passes 100 to reach the end of the clock
    // quickly.
    Boss& begin(int mode = 1, int timeLimit = Boss::timeLimit)
    {
        start(mode);
        setScrollVelocity(vesk::vector4(0, 0, 0, 0));
        boss_ = new Boss(timeLimit);
        return *boss_;
    }
    Boss::Core& core() { return *boss_->getStageCore(); }
    // To the first frame of phase 1, where the core opens.
    void toPhase1()
    {
        // The 480th step is the one that ends in phase 1; after 479 the boss is still in phase 0.
        // A failed ASSERT returns from this helper only, and the calling test goes on with its
        // next line.
        step(480);
        ASSERT_EQ(boss_->getPhaseNumber(), 1);
        ASSERT_FALSE(core().isInvincibleMode());
    }
    // Steps until the boss is dying and its phase frame is at least t, and returns at once if it
    // is already there. The loop has no frame limit, so the death must be under way or certain to
    // come before the call.
    void toDeathFrame(int t)
    {
        while (!boss_->isDying() || boss_->getPhaseFrame() < t)
            step();
    }

    // Set by begin(). Once isKilled() turns true it is read only until the next step, after which
    // the boss may be gone.
    Boss* boss_ = nullptr;
};

// Who hits, what it hits, and what the core loses.
enum class Hitter { ship, debrisInflictor, blockSender };
// One row of the table. onPart aims at ring part 3 instead of the core, and coreLoss is what the
// core must lose for a hit sent as 10: 10 if taken as it is, 20 if doubled, 0 if refused.
struct Hit {
    const char* name;
    Hitter hitter;
    bool onPart;
    bool invincible;
    float coreLoss;
};

class HitRules : public Stage2BossTest, public testing::WithParamInterface<Hit> {};

TEST_P(HitRules, DebrisAndBlocksHitTwiceAsHardThroughTheRingAndNotWhileInvincible)
{
    const Hit& c = GetParam();
    begin();
    toPhase1();
    // Must come after toPhase1(), which asserts that the core is open.
    if (c.invincible)
        core().setInvincibleMode(true);
    GameObject* target = &core();
    if (c.onPart)
        target = boss_->getParts()[3];
    const float before = core().getLife();
    switch (c.hitter) {
    case Hitter::ship:
        send().sendDamage(ship(), target, 10.0f, nullptr);
        break;
    // The ship is still the sender here; only the fourth argument, the piece that did the harm,
    // marks the hit as debris. The piece stands at the upper left, away from the boss on the
    // right, so that contact adds nothing to the exact loss expected below.
    case Hitter::debrisInflictor: {
        auto* piece = new Fraction;
        piece->setPosition(vesk::vector4(-300, 200, 0, 1));
        send().sendDamage(ship(), target, 10.0f, piece);
        break;
    }
    // Here the block itself is the sender and no inflictor is given, so the doubling has to come
    // from who sent the hit.
    case Hitter::blockSender: {
        auto* block = new MediumBlock;
        block->setPosition(vesk::vector4(-300, 200, 0, 1));
        send().sendDamage(block, target, 10.0f, nullptr);
        break;
    }
    }
    // A hit on a ring part reaches the core by way of the part, so a few frames pass before the
    // loss is read.
    step(4);
    EXPECT_FLOAT_EQ(before - core().getLife(), c.coreLoss);
    // The part keeps its full life: it hands the hit on and takes no share of it.
    if (c.onPart) {
        EXPECT_FLOAT_EQ(boss_->getParts()[3]->getLife(), Boss::CoreParts::life);
    }
}

// The lambda turns each row's name into the test's name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, HitRules,
    testing::Values(Hit{"shipOnCore", Hitter::ship, false, false, 10.0f},
                    Hit{"debrisOnCore", Hitter::debrisInflictor, false, false, 20.0f},
                    Hit{"blockOnCore", Hitter::blockSender, false, false, 20.0f},
                    Hit{"debrisOnInvincibleCore", Hitter::debrisInflictor, false, true, 0.0f},
                    Hit{"blockOnInvincibleCore", Hitter::blockSender, false, true, 0.0f},
                    Hit{"shipOnPart", Hitter::ship, true, false, 10.0f},
                    Hit{"debrisOnPart", Hitter::debrisInflictor, true, false, 20.0f},
                    Hit{"blockOnPart", Hitter::blockSender, true, false, 20.0f},
                    Hit{"debrisOnPartOfInvincibleCore", Hitter::debrisInflictor, true, true, 0.0f}),
    [](const testing::TestParamInfo<Hit>& i) { return std::string(i.param.name); });

TEST_F(Stage2BossTest, TheCoreLifeIsByModeAndItStartsInvincible)
{
    for (int mode = 0; mode < 5; ++mode) {
        begin(mode);
        EXPECT_FLOAT_EQ(boss_->getMaxLife(), Boss::coreLife[mode]);
        EXPECT_FLOAT_EQ(core().getLife(), Boss::coreLife[mode]);
        EXPECT_TRUE(core().isInvincibleMode());
        // Ends this mode's game before the next begin() makes another. boss_ belongs to the game
        // that ends here and must not be read until begin() sets it again.
        game_.reset();
    }
}

// share is the part of the maximum life the core is set to, and phase is where the boss must be
// one step later. The rows 0.4505 and 0.449 close in on the limit from both sides.
struct Threshold {
    float share;
    int phase;
};

class PhaseChange : public Stage2BossTest, public testing::WithParamInterface<Threshold> {};

TEST_P(PhaseChange, BelowFortyFivePercentTheBossTurnsInvincibleAndSwings)
{
    begin();
    toPhase1();
    core().setLife(GetParam().share * boss_->getMaxLife());
    step();
    EXPECT_EQ(boss_->getPhaseNumber(), GetParam().phase);
    EXPECT_EQ(core().isInvincibleMode(), GetParam().phase == 2);
}

INSTANTIATE_TEST_SUITE_P(Table, PhaseChange,
                         testing::Values(Threshold{0.46f, 1}, Threshold{0.4505f, 1}, Threshold{0.449f, 2},
                                         Threshold{0.2f, 2}));

TEST_F(Stage2BossTest, TheClockStandsWhileTheCoreIsInvincibleAndPhase3Opens)
{
    begin();
    // One frame short of the opening, so the clock must still be full. The opening step costs no
    // time either: 100 steps after it, exactly 100 frames are gone.
    step(479);
    EXPECT_EQ(boss_->getTimeLeft(), Boss::timeLimit);
    step();
    EXPECT_FALSE(core().isInvincibleMode());
    step(100);
    EXPECT_EQ(boss_->getTimeLeft(), Boss::timeLimit - 100);
    core().setLife(0.3f * boss_->getMaxLife());
    step();
    ASSERT_EQ(boss_->getPhaseNumber(), 2);
    // Read after the step that enters phase 2, so whatever that step took off the clock is already
    // in the number.
    const int frozen = boss_->getTimeLeft();
    const vesk::vector4 before = boss_->getBodyLayer()->getRelativePosition();
    // Stops one frame before the end of phase 2, so that the single step below pins its length
    // exactly.
    step(Boss::phase2Frames - 1);
    EXPECT_EQ(boss_->getTimeLeft(), frozen);
    EXPECT_EQ(boss_->getPhaseNumber(), 2);
    step();
    EXPECT_EQ(boss_->getPhaseNumber(), 3);
    EXPECT_FALSE(core().isInvincibleMode());
    const vesk::vector4 after = boss_->getBodyLayer()->getRelativePosition();
    EXPECT_GT(std::fabs(after.x - before.x), 10.0f);
    step(10);
    EXPECT_EQ(boss_->getTimeLeft(), frozen - 10);
}

TEST_F(Stage2BossTest, RunningOutOfTimeEndsTheFightWithABonusOf0)
{
    begin(1, 100);
    // With 100 frames on the clock, 99 steps after the opening leave 1, and the boss is not dying
    // yet; the next step brings the clock to 0.
    step(480 + 99);
    EXPECT_FALSE(boss_->isDying());
    EXPECT_EQ(boss_->getTimeLeft(), 1);
    step();
    EXPECT_EQ(boss_->getTimeLeft(), 0);
    toDeathFrame(1);
    EXPECT_FLOAT_EQ(boss_->getCoreLife(), 0.0f);
    EXPECT_EQ(game_->getBossTime(), 0);
    EXPECT_EQ(game_->getScore(), 0.0f);
}

TEST_F(Stage2BossTest, TheScrollSpeedsUpTo3AndASectionIsLaidEach180OfTravel)
{
    begin();
    // Gives the scroll some depth speed beforehand, so that the check after the first step shows
    // the boss taking it away.
    setScrollVelocity(vesk::vector4(0, 0, 0.4f, 0));
    float travel = 0;
    for (int i = 0; i < 600; ++i) {
        step();
        // The scroll runs towards minus x, so subtracting it adds up a positive distance.
        travel -= getScrollVelocity().x;
        if (i == 0) {
            EXPECT_FLOAT_EQ(getScrollVelocity().z, 0.0f);
        }
    }
    EXPECT_FLOAT_EQ(getScrollVelocity().x, Boss::topScroll);
    // From −500 the first section is laid at once; then one each 180 units.
    const int expected =
        static_cast<int>(std::ceil((travel + Boss::accumulatorStart * -1 - Boss::sectionLength) / Boss::sectionLength));
    // The expected count is the smallest number of sections that lifts the accumulator back to at
    // least minus one section length. For a travel of 1000, (1000 + 500 - 180) / 180 is 7.33, so 8
    // sections, and the accumulator stands at -500 - 1000 + 8 * 180 = -60.
    EXPECT_EQ(boss_->getSectionsLaid(), expected);
    EXPECT_NEAR(boss_->getAccumulator(),
                Boss::accumulatorStart - travel + Boss::sectionLength * static_cast<float>(expected), 0.01f);
    const std::vector<stage2::LGround*> pieces = allOf<stage2::LGround>();
    int upper = 0;
    for (stage2::LGround* g : pieces)
        upper += g->isUpper() ? 1 : 0;
    // Sections come as an upper and a lower piece together, so exactly half the pieces are upper
    // ones. The count also fails if a piece of one side has gone without its partner.
    EXPECT_EQ(upper * 2, static_cast<int>(pieces.size()));
    EXPECT_EQ(static_cast<int>(allOf<stage2::VBoundBlock>().size()),
              static_cast<int>(pieces.size()) * Boss::blocksPerPiece);
    // The pieces of each side join end to end.
    std::vector<float> xs;
    for (stage2::LGround* g : pieces)
        if (g->isUpper())
            xs.push_back(g->getPosition().x);
    // Sorting by x puts neighbours side by side, whatever order allOf() gives them in.
    std::sort(xs.begin(), xs.end());
    ASSERT_GE(xs.size(), 3u);
    // At top scroll the corridor moves about 3 units a frame, so a section placed without regard
    // to how far the accumulator overshot could stand up to that far off. The tolerance of 0.05
    // rules this out.
    for (std::size_t i = 1; i < xs.size(); ++i)
        EXPECT_NEAR(xs[i] - xs[i - 1], Boss::sectionLength, 0.05f) << i << " at " << xs[i];
}

TEST_F(Stage2BossTest, BlocksBounceOutOfTheirPiecesInOppositeDirections)
{
    begin();
    step(30);
    std::vector<stage2::VBoundBlock*> blocks = allOf<stage2::VBoundBlock>();
    ASSERT_FALSE(blocks.empty());
    for (stage2::VBoundBlock* b : blocks) {
        auto* piece = static_cast<stage2::LGround*>(b->getParent());
        EXPECT_FLOAT_EQ(b->getVelocity().y, piece->isUpper() ? -stage2::VBoundBlock::bounceSpeed
                                                               : stage2::VBoundBlock::bounceSpeed);
    }
    // The block may be removed during a step, so the loop finds it again by id each frame and does
    // not reuse the pointer from the list.
    const unsigned id = blocks.front()->getId();
    // Out to its reach and back to its piece.
    float most = 0;
    for (int i = 0; i < 700 && game_->findObject(id); ++i) {
        step();
        auto* b = static_cast<stage2::VBoundBlock*>(game_->findObject(id));
        if (!b || b->isKilled())
            break;
        most = std::max(most, b->getOut());
        EXPECT_GE(b->getOut(), -1e-3f);
        EXPECT_LE(b->getOut(), stage2::VBoundBlock::travel + 1e-3f);
    }
    EXPECT_NEAR(most, stage2::VBoundBlock::travel, 0.5f);
}

TEST_F(Stage2BossTest, ABurstKnocksACorridorBlockAwayAlongMinusItsDirection)
{
    start();
    auto* piece = new stage2::LGround(0, false);
    auto* block = new stage2::VBoundBlock(piece, 0, stage2::VBoundBlock::bounceSpeed);
    step();
    const vesk::vector4 at = block->getPosition();
    // Starts 5 units left of the block and flies right at 5 a frame, yet the block must be thrown
    // left: the knock goes against the burst's own direction.
    auto* burst = new stage2::Burst(at + vesk::vector4(-5, 0, 0, 0), vesk::vector4(1, 0, 0, 0), 5.0f);
    const unsigned burstId = burst->getId();
    step(3);
    // Knocked back towards where the burst came from, at about its speed.
    EXPECT_LT(block->getVelocity().x, -4.0f);
    // Measured relative to the piece that carries the block, so only the block's own movement
    // counts.
    const float x = block->getRelativePosition().x;
    EXPECT_LT(x, -5.0f);
    // The knock dies away into the bounce again.
    step(160);
    EXPECT_NEAR(block->getVelocity().x, 0.0f, 0.01f);
    EXPECT_NEAR(std::fabs(block->getVelocity().y), stage2::VBoundBlock::bounceSpeed, 0.02f);
    EXPECT_EQ(game_->findObject(burstId), nullptr);
}

TEST_F(Stage2BossTest, ABurstSlowsBurnsTheShipItTouchesAndGoes)
{
    start();
    auto* burst = new stage2::Burst(vesk::vector4(0, 0, 0, 1), vesk::vector4(-1, 0, 0, 0), 5.0f);
    step();
    // One step already shows the damped speed, so the damping is applied within the first frame.
    EXPECT_NEAR(burst->getVelocity().x, -5.0f * stage2::Burst::damping, 1e-4f);
    step(99);
    // It stops well short of 250 units out.
    const float x = burst->getPosition().x;
    EXPECT_LT(x, -150.0f);
    EXPECT_GT(x, -250.0f);
    ship()->place(burst->getPosition());
    const unsigned id = burst->getId();
    int taken = 0;
    EXPECT_FALSE(destroyedWhenGone(burst, 200, taken));
    // A burst lives burnFrames + fadeFrames in all, and 100 of those were used up above. Touching
    // the ship must not shorten that, and it goes without being destroyed.
    EXPECT_EQ(taken, stage2::Burst::burnFrames + stage2::Burst::fadeFrames - 100);
    EXPECT_EQ(game_->findObject(id), nullptr);
}

TEST_F(Stage2BossTest, ASecondBurstKeepsItsSpeedAndBendsTowardsTheShip)
{
    start();
    ship()->place(vesk::vector4(-200, 200, 0, 1));
    auto* burst = new stage2::Burst2(vesk::vector4(0, 0, 0, 1), vesk::vector4(-1, 0, 0, 0), 2.5f);
    // Negating both parts measures the angle from the starting direction (-1, 0), in degrees, with
    // a turn upwards negative. Straight ahead gives atan2(0, 1) = 0, and pointing up and left at
    // the ship gives atan2(-0.71, 0.71), or -45.
    auto heading = [&] {
        return static_cast<float>(std::atan2(-burst->getDirection().y, -burst->getDirection().x) * 180.0 /
                                  3.14159265358979323846);
    };
    step(40);
    EXPECT_NEAR(vesk::length(burst->getVelocity()), 2.5f, 1e-4f);
    // Turned at its rate towards the ship above (45° off at the start), and no more once old.
    EXPECT_NEAR(heading(), -40 * stage2::Burst2::turnRate, 0.3f);
    // 120 frames old by now and past turnFrames, so the angle must stand at turnFrames times the
    // rate, not at 120 times it.
    step(80);
    EXPECT_NEAR(heading(), -stage2::Burst2::turnFrames * stage2::Burst2::turnRate, 0.3f);
}

TEST_F(Stage2BossTest, ABoundBurstMineBouncesInsideTheFieldAndLeavesABurst)
{
    start();
    ship()->place(vesk::vector4(-200, 0, 0, 1));
    // The direction (1, 1) has length 1.41, but the loop expects exactly the mine's own speed, so
    // the length given here must not matter.
    auto* mine = new stage2::BoundBurstMine(vesk::vector4(0, 0, 0, 1), vesk::vector4(1, 1, 0, 0));
    const unsigned id = mine->getId();
    int bounces = 0;
    for (int i = 0; i < 400; ++i) {
        step();
        const vesk::vector4 p = mine->getPosition();
        // The mine may pass the edge by up to one frame's movement before it turns back, hence the
        // added speed.
        EXPECT_LE(std::fabs(p.x), stage2::BoundBurstMine::fieldX + stage2::BoundBurstMine::speed);
        EXPECT_LE(std::fabs(p.y), stage2::BoundBurstMine::fieldY + stage2::BoundBurstMine::speed);
        EXPECT_NEAR(vesk::length(mine->getVelocity()), stage2::BoundBurstMine::speed, 1e-4f);
        bounces = mine->getBounces();
    }
    EXPECT_GE(bounces, 3);
    // Spent after its last bounce: it goes up in a burst.
    int taken = 0;
    EXPECT_TRUE(destroyedWhenGone(mine, 3000, taken));
    EXPECT_EQ(game_->findObject(id), nullptr);
    EXPECT_EQ(countOf<MineBurst>(), 1);
}

TEST_F(Stage2BossTest, EachTurningFighterThrowsOneBurstAndTurnsBackToTheRight)
{
    start();
    auto* f = new Fighter;
    f->setPosition(vesk::vector4(450, -35, 0, 1));
    f->setDirection(vesk::vector4(-1, 0, 0, 0));
    f->setControler(new stage2::Fighter_Turn(3.0f, false, false));
    // Both minimums start above any place the fighter reaches, so the first frame replaces them.
    float leftmost = 1000;
    float lowest = 1000;
    int bursts = 0;
    const unsigned id = f->getId();
    for (int i = 0; i < 1000 && game_->findObject(id) && !f->isKilled(); ++i) {
        step();
        // Keeps the highest number seen at once, since the burst may be gone before the fighter
        // is.
        bursts = std::max(bursts, countOf<stage2::Burst>());
        if (!f->isKilled()) {
            leftmost = std::min(leftmost, f->getPosition().x);
            lowest = std::min(lowest, f->getPosition().y);
        }
    }
    EXPECT_EQ(bursts, 1);
    // The turn stands 650 in from where it came, 40 further out.
    EXPECT_NEAR(leftmost, -200.0f, 3.0f);
    EXPECT_NEAR(lowest, -75.0f, 3.0f);
}

TEST_F(Stage2BossTest, Wave2SendsBurstsAndFansAndPhase3SendsMines)
{
    begin();
    toPhase1();
    ship()->place(vesk::vector4(-200, 0, 0, 1));
    step(Boss::wave1End);
    ASSERT_EQ(boss_->getWave(), 2);
    step(60);
    EXPECT_EQ(countOf<stage2::Burst2>(), 3);
    // The first burst from the right edge, at frame 90 of the wave.
    auto fromEdge = [&] {
        int n = 0;
        // Burst2 derives from Burst, so the fans turn up in this list too and have to be left out.
        for (stage2::Burst* b : allOf<stage2::Burst>())
            n += !dynamic_cast<stage2::Burst2*>(b) && b->getPosition().x > 380.0f ? 1 : 0;
        return n;
    };
    // With the 60 frames above this makes 89, one short of the first edge burst; the next step is
    // frame 90.
    step(29);
    EXPECT_EQ(fromEdge(), 0);
    step();
    EXPECT_EQ(fromEdge(), 1);
    core().setLife(0.3f * boss_->getMaxLife());
    // One step to notice the low life and enter phase 2, then the whole of phase 2, which ends on
    // the first frame of phase 3.
    step(1 + Boss::phase2Frames);
    ASSERT_EQ(boss_->getPhaseNumber(), 3);
    step(120);
    EXPECT_EQ(countOf<stage2::BoundBurstMine>(), 1);
    step(210);
    EXPECT_EQ(countOf<Mine>(), 1);
}

TEST_F(Stage2BossTest, DeathClearsTheEnemiesKeepsTheRingAndCorridorAndBreaksTheCoreAt400)
{
    begin();
    toPhase1();
    step(20);
    auto* fighter = new Fighter;
    fighter->setPosition(vesk::vector4(0, 100, 0, 1));
    const unsigned fighterId = fighter->getId();
    auto* mine = new Mine;
    mine->setPosition(vesk::vector4(0, -100, 0, 1));
    const unsigned mineId = mine->getId();
    // Taken before the death as a lower bound; the corridor may still grow while the boss dies.
    const int pieces = countOf<stage2::LGround>();
    ASSERT_GT(pieces, 0);
    send().sendDestroy(nullptr, boss_, DestroyMessage::NORMAL);
    toDeathFrame(1);
    EXPECT_FLOAT_EQ(core().getLife(), 0.0f);
    EXPECT_EQ(ship()->invincible_, Boss::deathInvincibleFrames);
    // The clear-up shows one step after the first death frame. A cleared object may be gone or
    // still listed as killed, and the loop accepts both.
    step();
    for (unsigned id : {fighterId, mineId}) {
        GameObject* left = game_->findObject(id);
        EXPECT_TRUE(!left || left->isKilled()) << id;
    }
    // No debris from the clear-up, and the boss's own parts and the corridor stay.
    EXPECT_EQ(countOf<Fraction>(), 0);
    EXPECT_EQ(countOf<Boss::CoreParts>(), Boss::partCount);
    EXPECT_GE(countOf<stage2::LGround>(), pieces);
    const unsigned coreId = core().getId();
    // The last frame before the break: the core must still be whole and the score still 0, so the
    // single step that follows fixes the break at 400.
    toDeathFrame(399);
    EXPECT_FALSE(boss_->isKilled());
    EXPECT_FALSE(core().isDestroyed());
    EXPECT_EQ(game_->getScore(), 0.0f);
    step();
    EXPECT_TRUE(boss_->isKilled());
    GameObject* c = game_->findObject(coreId);
    EXPECT_TRUE(!c || c->isDestroyed());
    // The debris is counted a frame after the core breaks.
    step();
    EXPECT_GT(countOf<Fraction>(), 20);
    EXPECT_EQ(countOf<Boss::CoreParts>(), 0);
}

// withSides says whether the heavy fighter keeps its two sides. The bursts come from them, so
// without sides none are thrown.
struct RunCase {
    const char* name;
    bool withSides;
    int bursts;
};

class HeavyRun : public Stage2BossTest, public testing::WithParamInterface<RunCase> {};

TEST_P(HeavyRun, AHeavyFighterComesOutInItsLaneThrowsBurstsFromItsSidesAndRunsOff)
{
    start();
    ship()->place(vesk::vector4(-200, -60, 0, 1));
    auto* f = new HeavyFighter;
    auto* run = new stage2::HeavyFighter_Run(60.0f);
    f->setControler(run);
    const unsigned id = f->getId();
    // Checked before any step, so handing over the controller must by itself put the fighter at
    // its starting depth.
    EXPECT_FLOAT_EQ(f->getPosition().z, stage2::HeavyFighter_Run::enterDepth);
    if (!GetParam().withSides)
        for (int i = 0; i < 2; ++i)
            send().sendDestroy(nullptr, f->getSide(i), DestroyMessage::QUIET);
    step(stage2::HeavyFighter_Run::enterFrames);
    const vesk::vector4 p = f->getPosition();
    EXPECT_NEAR(p.x, stage2::HeavyFighter_Run::waitX, 0.5f);
    EXPECT_FLOAT_EQ(p.y, 60.0f);
    EXPECT_NEAR(p.z, 0.0f, 1e-3f);
    step(stage2::HeavyFighter_Run::waitFrames);
    EXPECT_EQ(run->getBursts(), GetParam().bursts);
    // The live bursts equal the number thrown, so none may have faded during the wait.
    EXPECT_EQ(countOf<stage2::Burst>(), GetParam().bursts);
    // Then it runs its lane off the field to the left, never leaving it.
    int frames = 0;
    while (game_->findObject(id) && !f->isKilled() && frames < 400) {
        step();
        ++frames;
        if (!f->isKilled()) {
            EXPECT_FLOAT_EQ(f->getPosition().y, 60.0f);
        }
    }
    // The loop would stop at 400 anyway; under 200 shows that the fighter really left. Not being
    // destroyed means that it was removed for leaving the field and was not shot down.
    EXPECT_LT(frames, 200);
    EXPECT_FALSE(f->isDestroyed());
}

INSTANTIATE_TEST_SUITE_P(Table, HeavyRun,
                         testing::Values(RunCase{"bothSides", true, 4}, RunCase{"noSides", false, 0}),
                         [](const testing::TestParamInfo<RunCase>& i) { return std::string(i.param.name); });

TEST_F(Stage2BossTest, Wave1SendsHeavyFightersInTurnsOfLaneAndFighterPairs)
{
    begin();
    toPhase1();
    step(60);
    std::vector<HeavyFighter*> heavy = allOf<HeavyFighter>();
    ASSERT_EQ(heavy.size(), 1u);
    EXPECT_EQ(heavy[0]->getGroup(), boss_->getGroup());
    step(30);
    // Two fighters in the lower lane, which the heavy fighter left free.
    const std::vector<Fighter*> fighters = allOf<Fighter>();
    ASSERT_EQ(fighters.size(), 2u);
    for (Fighter* f : fighters)
        EXPECT_LT(f->getPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(heavy[0]->getPosition().y, 62.0f);
    step(270);
    // The list is taken afresh, since pointers from 270 frames ago may no longer be valid. The
    // last entry is read as the second heavy fighter, as the first may still be listed before it.
    heavy = allOf<HeavyFighter>();
    ASSERT_FALSE(heavy.empty());
    // The second one takes the other lane.
    EXPECT_FLOAT_EQ(heavy.back()->getPosition().y, -62.0f);
}

TEST_F(Stage2BossTest, AWholeFightRunsThroughEveryPhaseAndLeavesNothingOfTheBoss)
{
    begin();
    ship()->place(vesk::vector4(-200, 0, 0, 1));
    // The ids are taken while the boss is alive, because its pointers are no use once it is gone.
    const std::vector<unsigned> bossIds = {boss_->getBodyLayer()->getId(), boss_->getRingLayer()->getId(),
                                           boss_->getCoreLayer()->getId(), core().getId(),
                                           boss_->getParts()[0]->getId()};
    // Frames spent in each phase, indexed by phase number, with 4 for the dying boss. The step
    // that kills the boss is not counted.
    int phases[5] = {0, 0, 0, 0, 0};
    int frames = 0;
    // The limit of 6000 frames ends a fight that gets stuck, and the ASSERT after the loop tells
    // the two endings apart. The shots go on through phase 2, where the invincible core ignores
    // them, so its length stays exact.
    while (!boss_->isKilled() && frames < 6000) {
        // A steady stream of shots at the ring from frame 480 on.
        if (frames >= 480 && frames % 2 == 0)
            send().sendDamage(ship(), boss_->getParts()[frames % Boss::partCount], 3.0f, nullptr);
        step();
        ++frames;
        if (!boss_->isKilled())
            ++phases[boss_->getPhaseNumber()];
    }
    ASSERT_TRUE(boss_->isKilled());
    // 479 and not 480, because the phase is read after each step and the 480th already ends in
    // phase 1.
    EXPECT_EQ(phases[0], 479);
    EXPECT_GT(phases[1], 300);
    EXPECT_EQ(phases[2], Boss::phase2Frames);
    EXPECT_GT(phases[3], 300);
    EXPECT_EQ(phases[4], Boss::deathEnd);
    // The clock ran in phases 1 and 3 only.
    EXPECT_EQ(game_->getBossTime(), (Boss::timeLimit - (phases[1] + phases[3] + 1) + 59) / 60);
    step(2);
    for (unsigned id : bossIds)
        EXPECT_EQ(game_->findObject(id), nullptr) << id;
}

} // namespace

} // namespace trenzel::test
