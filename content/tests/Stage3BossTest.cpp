// Stage 3's boss: the core and its guards shrugging off lasers and rays, the guards passing 0.9 of
// other hits on, the phase change at 0.35 of the core's life, the cells of the arena by row, the
// first sweep of beams, the sweeps ending with the core, the time-out, and the death sequence's
// clear-up and break-up.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "content/EnemyOperations.h"
#include "content/Fraction.h"
#include "content/MediumBlock.h"
#include "content/stage3/Boss.h"
#include "content/stage3/BossParts.h"
#include "content/stage3/BossSweeps.h"
#include "content/stage3/Cell.h"
#include "content/tests/BossFixture.h"
#include "player/LaserBit.h"

namespace trenzel::test {

namespace {

using stage3::Boss;
using stage3::CellBlock;
using stage3::CellGround;

// Each test calls begin() first, since the other two helpers work on the boss it stores in boss_.
// A fatal assertion in these void helpers returns from the helper alone, so the test goes on after
// it fails.
class Stage3BossTest : public BossTest<Boss> {
protected:
    Boss& begin(int mode = 1, int timeLimit = Boss::timeLimit)
    {
        start(mode);
        setScrollVelocity(Boss::arenaScroll);
        boss_ = new Boss(timeLimit);
        return *boss_;
    }
    // Stops on the first frame on which the core can be hurt; one step earlier it is still
    // invincible. Tests that damage the core or set its life start from here.
    void toPhase1Open()
    {
        step(Boss::entryFrames + Boss::phase1Open);
        ASSERT_EQ(boss_->getPhaseNumber(), 1);
        ASSERT_FALSE(core().isInvincibleMode());
    }
    // A share of 0.3 lies under the 0.35 limit, so the boss goes through phase 2 by itself. On
    // return phase 3 has begun, but the core stays invincible until phase3Open has run.
    void toPhase3()
    {
        toPhase1Open();
        core().setLife(0.3f * boss_->getMaxLife());
        step(Boss::phase2Frames + 2);
        ASSERT_EQ(boss_->getPhaseNumber(), 3);
    }
};

// One kind of hit on the core or on a guard, with the life the core must lose by it.
struct Hit {
    const char* name;
    Hitter hitter;
    bool onGuard;
    float coreLoss;
};

class HitRules : public Stage3BossTest, public testing::WithParamInterface<Hit> {};

TEST_P(HitRules, LasersAndRaysNeverHurtAndGuardsPassOnNineTenths)
{
    const Hit& c = GetParam();
    begin();
    toPhase1Open();
    const std::vector<Boss::Guard*> guards = boss_->getGuards();
    ASSERT_EQ(guards.size(), static_cast<std::size_t>(Boss::innerGuards + Boss::outerGuards));
    // The last guard in the list belongs to the outer ring, the first to the inner one.
    Boss::Guard* guard = guards.back();
    GameObject* target = c.onGuard ? static_cast<GameObject*>(guard) : &core();
    EXPECT_FLOAT_EQ(coreLossFrom(c.hitter, target, vesk::vector4(-300, 250, 0, 1)), c.coreLoss);
    // A guard keeps its full life whatever hits it: the damage goes to the core, so a guard cannot
    // be shot away.
    EXPECT_FLOAT_EQ(guard->getLife(), Boss::Guard::life);
}

// The same hit costs the core 10 directly and 0.9 × 10 = 9 through a guard. The glaser and the ray
// cost it 0 either way.
INSTANTIATE_TEST_SUITE_P(Table, HitRules,
                         testing::Values(Hit{"shipOnCore", Hitter::ship, false, 10.0f},
                                         Hit{"glaserOnCore", Hitter::glaser, false, 0.0f},
                                         Hit{"rayOnCore", Hitter::ray, false, 0.0f},
                                         Hit{"debrisOnCore", Hitter::debris, false, 10.0f},
                                         Hit{"blockOnCore", Hitter::block, false, 10.0f},
                                         Hit{"shipOnGuard", Hitter::ship, true, 9.0f},
                                         Hit{"glaserOnGuard", Hitter::glaser, true, 0.0f},
                                         Hit{"rayOnGuard", Hitter::ray, true, 0.0f},
                                         Hit{"debrisOnGuard", Hitter::debris, true, 9.0f},
                                         Hit{"blockOnGuard", Hitter::block, true, 9.0f}),
                         CaseName());

TEST_F(Stage3BossTest, FastDebrisPushedIntoAGuardTakesNineTenthsOfItsDamageOffTheCore)
{
    begin();
    toPhase1Open();
    Boss::Guard* guard = boss_->getGuards().back();
    // Stop the rings so the piece meets the guard where it was aimed.
    boss_->getInnerRing()->setRotateSpeed(0.0f);
    boss_->getOuterRing()->setRotateSpeed(0.0f);
    step();
    // Read only after the rings have stopped, so the place still holds when the piece gets there.
    const vesk::vector4 at = guard->getPosition();
    auto* piece = new Fraction;
    piece->setPosition(at + vesk::vector4(-40, 0, 0, 0));
    // At 12 a frame the 40 to the guard's centre takes about four frames, well within the 20
    // allowed below.
    piece->setVelocity(vesk::vector4(12, 0, 0, 0));
    const float before = core().getLife();
    int taken = 0;
    ASSERT_TRUE(destroyedWhenGone(piece, 20, taken));
    step(2);
    EXPECT_NEAR(before - core().getLife(), 0.9f * debrisImpactDamage[1], 0.001f);
}

TEST_F(Stage3BossTest, TheCoreLifeIsByModeAndTheEntryKeepsItInvincibleWithTheClockStill)
{
    for (int mode = 0; mode < 5; ++mode) {
        begin(mode);
        EXPECT_FLOAT_EQ(boss_->getMaxLife(), Boss::coreLife[mode]);
        EXPECT_TRUE(core().isInvincibleMode());
        // Drops this mode's game so that the next begin() starts from a fresh one and sets boss_
        // again.
        game_.reset();
    }
    begin();
    // The guards come all at once on frame glideFrames, the same frame on which the core reaches
    // its home. One frame earlier there are none.
    step(Boss::glideFrames - 1);
    EXPECT_TRUE(boss_->getGuards().empty());
    step();
    EXPECT_EQ(boss_->getGuards().size(), static_cast<std::size_t>(Boss::innerGuards + Boss::outerGuards));
    EXPECT_NEAR(core().getPosition().x, Boss::home.x, 0.01f);
    // Together with the glideFrames steps already taken this makes entryFrames + phase1Open − 1,
    // the last frame of invincibility. The clock must not have moved by then.
    step(Boss::entryFrames - Boss::glideFrames + Boss::phase1Open - 1);
    EXPECT_EQ(boss_->getPhaseNumber(), 1);
    EXPECT_TRUE(core().isInvincibleMode());
    EXPECT_EQ(boss_->getTimeLeft(), Boss::timeLimit);
    step();
    EXPECT_FALSE(core().isInvincibleMode());
    step(10);
    // The step that opened the core took nothing off the clock; the ten after it take one each.
    EXPECT_EQ(boss_->getTimeLeft(), Boss::timeLimit - 10);
}

// A share of the core's full life and the phase the boss must be in two steps after the life is
// set to it.
struct Threshold {
    float share;
    int phase;
};

class PhaseChange : public Stage3BossTest, public testing::WithParamInterface<Threshold> {};

TEST_P(PhaseChange, BelowThirtyFivePercentTheBodyTurnsInvincibleThenPhase3Opens)
{
    begin();
    toPhase1Open();
    core().setLife(GetParam().share * boss_->getMaxLife());
    step(2);
    EXPECT_EQ(boss_->getPhaseNumber(), GetParam().phase);
    // The core turns invincible together with the change to phase 2; above the limit it stays open
    // to hits.
    EXPECT_EQ(core().isInvincibleMode(), GetParam().phase == 2);
    if (GetParam().phase != 2)
        return;
    step(Boss::phase2Frames);
    EXPECT_EQ(boss_->getPhaseNumber(), 3);
    EXPECT_NEAR(boss_->getBodyLayer()->getRotate(), Boss::tilt, 0.01f);
    // The opening is pinned to within two frames: the core is still closed phase3Open − 3 steps
    // after phase 3 was seen, and open two steps later.
    step(Boss::phase3Open - 3);
    EXPECT_TRUE(core().isInvincibleMode());
    step(2);
    EXPECT_FALSE(core().isInvincibleMode());
}

// 0.351 and 0.349 close in on the limit of 0.35 from both sides; 0.36 and 0.2 lie clear of it.
INSTANTIATE_TEST_SUITE_P(Table, PhaseChange,
                         testing::Values(Threshold{0.36f, 1}, Threshold{0.351f, 1}, Threshold{0.349f, 2},
                                         Threshold{0.2f, 2}));

struct CellRow {
    int row;
    std::vector<int> ground;
};

// Needs no game or boss, since isGroundCell answers from the row and the place along it alone.
class CellPattern : public testing::TestWithParam<CellRow> {};

TEST_P(CellPattern, SolidCellsStandAtFiveAndElevenOrFourAndTwelve)
{
    std::vector<int> ground;
    for (int k = 0; k < CellBlock::rowLength; ++k)
        if (Boss::isGroundCell(GetParam().row, k))
            ground.push_back(k);
    EXPECT_EQ(ground, GetParam().ground);
}

// Both patterns are symmetric about the middle place, 8: 5 and 11 stand three from it, 4 and 12
// stand four from it. The rows next to these have no solid cell.
INSTANTIATE_TEST_SUITE_P(Table, CellPattern,
                         testing::Values(CellRow{0, {5, 11}}, CellRow{10, {5, 11}}, CellRow{30, {5, 11}},
                                         CellRow{5, {4, 12}}, CellRow{25, {4, 12}}, CellRow{1, {}},
                                         CellRow{4, {}}, CellRow{6, {}}, CellRow{9, {}}, CellRow{11, {}}));

// The newest row's cells by their place along it: true for solid ground.
std::map<int, bool> newestRow(Game& game)
{
    // Starts above any real height, so the first cell always replaces it. With no cells the result
    // is an empty map, which fails the callers' check for 17.
    float lowest = 1e9f;
    std::vector<GameObject*> cells;
    // Cells already killed but still listed would otherwise count as part of a row.
    for (const auto& e : game.getObjects())
        if (!e.second->isKilled() && (dynamic_cast<CellBlock*>(e.second) || dynamic_cast<CellGround*>(e.second)))
            cells.push_back(e.second);
    for (GameObject* c : cells)
        lowest = std::min(lowest, c->getPosition().y);
    std::map<int, bool> row;
    for (GameObject* c : cells)
        if (c->getPosition().y < lowest + 1.0f) {
            // The middle cell, at x = 0, gets place 8, and the ends, eight spacings out, get 0 and
            // 16. Two cells at one place would share a key, so a size of 17 also means 17
            // different places.
            const int k = static_cast<int>(std::lround(c->getPosition().x / CellBlock::spacing)) + 8;
            row[k] = dynamic_cast<CellGround*>(c) != nullptr;
        }
    return row;
}

TEST_F(Stage3BossTest, RowsOf17CellsAreLaidEach60OfScrollWithSolidCellsOnlyInPhases2And3)
{
    begin();
    // 0.8 a frame: a row every 75 frames, every cell breakable before phase 2.
    int last = 0;
    // 60 of scroll at 0.8 a frame gives the 75 frames between rows; the 1130 frames here see 15
    // rows laid.
    for (int f = 1; f <= 75 * 15 + 5; ++f) {
        const int rows = boss_->getRows();
        step();
        if (boss_->getRows() == rows)
            continue;
        // The first row has no earlier one to measure its gap from. The count before the step is
        // also the new row's number, as rows count from 0.
        if (rows > 0) {
            EXPECT_NEAR(f - last, 75, 1) << "row " << rows;
        }
        last = f;
        const std::map<int, bool> row = newestRow(*game_);
        ASSERT_EQ(row.size(), 17u);
        for (const auto& cell : row)
            EXPECT_FALSE(cell.second) << "row " << rows << " cell " << cell.first;
    }
    EXPECT_EQ(boss_->getRows(), 15);
    core().setLife(0.0f);
    game_.reset();

    begin();
    toPhase3();
    int checked = 0;
    // The limit of 2000 steps ends the loop if rows stop coming; the count of checked rows then
    // fails. Twelve rows in succession take in a multiple of ten and a number ending in five, the
    // rows for which the table above has solid cells.
    for (int guard = 0; guard < 2000 && checked < 12; ++guard) {
        const int rows = boss_->getRows();
        step();
        if (boss_->getRows() == rows)
            continue;
        const int number = boss_->getRows() - 1;
        const std::map<int, bool> row = newestRow(*game_);
        ASSERT_EQ(row.size(), 17u);
        for (const auto& cell : row)
            EXPECT_EQ(cell.second, Boss::isGroundCell(number, cell.first)) << "row " << number << " cell " << cell.first;
        ++checked;
    }
    EXPECT_EQ(checked, 12);
}

TEST_F(Stage3BossTest, TheFirstSweepLaunches13BitsEvery10FramesTo60ApartAndEnds)
{
    begin();
    toPhase1Open();
    const int before = countOf<LaserBit>();
    // Started by hand, apart from the boss's own cycle, so that its launch frames count from 1.
    auto* sweep = new Boss::ShootPararelLaser1(boss_, 0);
    std::vector<int> launchFrames;
    std::vector<LaserBit*> bits;
    for (int f = 1; f <= 130; ++f) {
        step();
        for (LaserBit* b : allOf<LaserBit>())
            if (std::find(bits.begin(), bits.end(), b) == bits.end()) {
                // A bit not seen before was launched by this step, so the list keeps the order of
                // launch.
                bits.push_back(b);
                launchFrames.push_back(f);
            }
        // The thirteenth bit leaves on frame 1 + 10 × 12 = 121, and the sweep ends on that same
        // frame.
        if (f == 121) {
            EXPECT_TRUE(sweep->isKilled());
        }
        if (f == 120) {
            EXPECT_FALSE(sweep->isKilled());
        }
    }
    // Bits already in the field would have been taken for the sweep's own.
    EXPECT_EQ(before, 0);
    ASSERT_EQ(bits.size(), 13u);
    // Gives the last bit its full travel time, so that every bit stands at its goal when measured.
    step(Boss::Sweep::travel);
    vesk::vector4 origin;
    vesk::vector4 axis;
    vesk::vector4 direction;
    Boss::ShootPararelLaser1::sideLine(0, origin, axis, direction);
    for (std::size_t n = 0; n < bits.size(); ++n) {
        EXPECT_EQ(launchFrames[n], 1 + 10 * static_cast<int>(n));
        // The goals run along the axis from 360 for the first bit to 360 − 60 × 12 = −360 for the
        // last.
        const vesk::vector4 goal = origin + axis * (360.0f - 60.0f * static_cast<float>(n));
        EXPECT_NEAR(bits[n]->getPosition().x, goal.x, 0.5f) << n;
        EXPECT_NEAR(bits[n]->getPosition().y, goal.y, 0.5f) << n;
        EXPECT_FLOAT_EQ(bits[n]->getDirection().y, -1.0f);
        EXPECT_EQ(bits[n]->getTravel(), 40);
    }
    // The two sides run opposite ways from opposite edges.
    Boss::ShootPararelLaser1::sideLine(1, origin, axis, direction);
    EXPECT_FLOAT_EQ(origin.y, 260.0f * -1.0f);
    EXPECT_FLOAT_EQ(axis.x, -1.0f);
    EXPECT_FLOAT_EQ(direction.y, 1.0f);
}

TEST_F(Stage3BossTest, TheCycleStartsItsSweepsOnTheirFramesAndEverySweepEndsWithTheCore)
{
    begin();
    toPhase1Open();
    // The core opened phase1Open frames into the phase, so this stops on frame 459, one before the
    // first sweep.
    step(460 - Boss::phase1Open - 1);
    EXPECT_EQ(countOf<Boss::Sweep>(), 0);
    step();
    EXPECT_EQ(countOf<Boss::ShootPararelLaser1>(), 1);
    step(25);
    const int launched = countOf<LaserBit>();
    // The sweep's launches on its frames 1, 11 and 21 fall within these 25 steps.
    EXPECT_EQ(launched, 3);
    // Sweeps of every kind are under way when the core's life goes.
    new Boss::ShootPararelLaser2(boss_);
    new Boss::ShootPararelLaser3(boss_, 1);
    new Boss::ShootPararelLaser4(boss_);
    new Boss::ShootPararelLaser11(boss_, 9, 50.0f);
    new Boss::ShootPararelLaser12(boss_);
    new Boss::ShootPararelLaser13(boss_, 0);
    step(2);
    const int bitsBefore = countOf<LaserBit>();
    // The cycle's first sweep, still running, and the six made here.
    EXPECT_EQ(countOf<Boss::Sweep>(), 7);
    core().setLife(0.0f);
    step(2);
    EXPECT_EQ(countOf<Boss::Sweep>(), 0);
    step(40);
    // Bits already launched may leave the field in these frames, but no new one may appear.
    EXPECT_LE(countOf<LaserBit>(), bitsBefore);
}

struct SweepShape {
    const char* name;
    int count;
    float spacing;
};

class ShootPararelLaser11Shape : public Stage3BossTest, public testing::WithParamInterface<SweepShape> {};

TEST_P(ShootPararelLaser11Shape, ABandOfBeamsCentredOnTheShip)
{
    begin();
    toPhase1Open();
    ship()->place(vesk::vector4(-120, -100, 0, 1));
    auto* sweep = new Boss::ShootPararelLaser11(boss_, GetParam().count, GetParam().spacing);
    // Long enough for the last bit to be launched and to reach its place.
    step(Boss::ShootPararelLaser11::interval * GetParam().count + Boss::Sweep::travel + 2);
    std::vector<float> xs;
    for (LaserBit* b : allOf<LaserBit>())
        xs.push_back(b->getPosition().x);
    // Sorted by x, so the check does not depend on the order of launch.
    std::sort(xs.begin(), xs.end());
    ASSERT_EQ(xs.size(), static_cast<std::size_t>(GetParam().count));
    EXPECT_FLOAT_EQ(sweep->getCentre(), -120.0f);
    // With six beams 50 apart they stand from −245 to 5: the middle of the band is at the ship,
    // though no beam is.
    EXPECT_NEAR((xs.front() + xs.back()) / 2.0f, -120.0f, 1.0f);
    for (std::size_t i = 1; i < xs.size(); ++i)
        EXPECT_NEAR(xs[i] - xs[i - 1], GetParam().spacing, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, ShootPararelLaser11Shape,
                         testing::Values(SweepShape{"three", 3, 50.0f}, SweepShape{"six", 6, 50.0f},
                                         SweepShape{"nine", 9, 50.0f}),
                         CaseName());

TEST_F(Stage3BossTest, RunningOutOfTimeEndsTheFightWithABonusOf0)
{
    // A limit of 300 replaces the usual one so that the clock, which runs only once the core is
    // open, is soon out.
    begin(1, 300);
    toPhase1Open();
    expectTimeOut();
    EXPECT_EQ(game_->getScore(), 0.0f);
}

TEST_F(Stage3BossTest, DeathClearsAllButCoreAndGuardsAndBreaksTheRingsAt240To360AndEndsAt400)
{
    begin();
    toPhase1Open();
    step(200);
    // A block that is no part of the arena, to show that the clear-up takes other objects too.
    auto* block = new MediumBlock;
    block->setPosition(vesk::vector4(-200, 0, 0, 1));
    ASSERT_GT(countOf<CellBlock>(), 0);
    core().setLife(0.0f);
    toDeathFrame(1);
    step();
    EXPECT_EQ(countOf<CellBlock>(), 0);
    EXPECT_EQ(countOf<CellGround>(), 0);
    EXPECT_EQ(countOf<MediumBlock>(), 0);
    EXPECT_FALSE(boss_->getStageCore()->isKilled());
    // No row is laid while it dies.
    const int rows = boss_->getRows();
    struct Frame {
        int t;
        std::size_t guards;
    };
    // Each pair of frames closes in on one break: the 16 guards lose five at 240, five at 280,
    // three at 320 and the last three at 360.
    const Frame frames[] = {{239, 16}, {240, 11}, {279, 11}, {280, 6}, {319, 6}, {320, 3}, {359, 3}, {360, 0}};
    for (const Frame& f : frames) {
        toDeathFrame(f.t);
        step();
        EXPECT_EQ(boss_->getGuards().size(), f.guards) << f.t;
    }
    EXPECT_EQ(boss_->getRows(), rows);
    // The core must last until the end of the sequence; the step after this one kills the boss.
    toDeathFrame(399);
    ASSERT_NE(boss_->getStageCore(), nullptr);
    step();
    EXPECT_TRUE(boss_->isKilled());
    step(2);
    EXPECT_EQ(countOf<Boss::Core>(), 0);
    EXPECT_EQ(countOf<Boss::GuardLayer>(), 0);
    EXPECT_EQ(countOf<Boss::GuardLayer2>(), 0);
    EXPECT_EQ(countOf<RotLayer>(), 0);
}

TEST_F(Stage3BossTest, CellsAndDebrisThatMeetTheCoreBreakAsDoCellsOnTheInnerRingAndTheOuterRingGrindsThem)
{
    begin();
    toPhase1Open();
    boss_->getInnerRing()->setRotateSpeed(0.0f);
    boss_->getOuterRing()->setRotateSpeed(0.0f);
    // With the rings and the world both still, each cell stays on the part it is placed on.
    setScrollVelocity(vesk::vector4(0, 0, 0, 0));
    step();
    std::vector<Boss::Guard*> guards = boss_->getGuards();
    Boss::Guard* inner = guards.front();
    Boss::Guard* outer = guards.back();
    auto* onCore = new CellBlock(core().getPosition());
    auto* onInner = new CellBlock(inner->getPosition());
    auto* onOuter = new CellBlock(outer->getPosition());
    // A slow piece: it does no damage of its own, the core breaks it.
    auto* piece = new Fraction;
    piece->setPosition(core().getPosition() + vesk::vector4(0, 0, 5, 0));
    const float life = core().getLife();
    // The id is kept so that the cell can be looked up before its pointer is used: had it been
    // destroyed, the pointer would no longer be valid.
    const unsigned outerId = onOuter->getId();
    const std::vector<bool> destroyed = destroyedWithin(11, {piece, onCore, onInner});
    EXPECT_TRUE(destroyed[0]);
    EXPECT_FLOAT_EQ(core().getLife(), life);
    EXPECT_TRUE(destroyed[1]);
    EXPECT_TRUE(destroyed[2]);
    ASSERT_EQ(game_->findObject(outerId), onOuter);
    ASSERT_FALSE(onOuter->isKilled());
    // Eleven steps cost the cell about ten frames of wear.
    EXPECT_NEAR(onOuter->getLife(), CellBlock::life - 10 * CellBlock::guardWear, 0.5f);
    // Asks for more than eight frames of wear, since the tolerance of 0.5 above says little if
    // guardWear is small.
    EXPECT_LT(onOuter->getLife(), CellBlock::life - 8 * CellBlock::guardWear);
}

} // namespace

} // namespace trenzel::test
