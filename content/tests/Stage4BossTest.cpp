// Stage 4's boss: the core's life by mode and what reaches it (not the ship's lasers and rays),
// the entry, the phase change at 0.55 of the core's life, the arm slots rebuilding 240 frames
// after an arm dies with the kind chosen by the core's life, the camera range per arm kind, the
// arms' swing, open and shut core and break-away, the turret slots of phase 2, the waves of
// phase 1, the time-out, the death sequence's clear-up, break-up and end, a whole fight, and the
// same frames with one and four collision threads.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/Fighter.h"
#include "content/FighterControlers.h"
#include "content/FloatingTurret.h"
#include "content/Gear.h"
#include "content/Fraction.h"
#include "content/HeavyFighter.h"
#include "content/HeavyFighterControlers.h"
#include "content/Impact.h"
#include "content/MediumBlock.h"
#include "content/StaticGround.h"
#include "content/Zab.h"
#include "content/stage4/Boss.h"
#include "content/stage4/BossArms.h"
#include "content/tests/BossFixture.h"
#include "content/tests/DebrisScene.h"
#include "player/Blaster.h"
#include "player/GLaser.h"

namespace trenzel::test {

namespace {

using stage4::Arm1;
using stage4::Arm2;
using stage4::ArmBase;
using stage4::Boss;

// Each test plays the boss in a real game, stepped frame by frame. begin() starts the game and
// creates the boss, and toPhase1() runs the entry out, so tests about the open core call them in
// that order. Kills and damage go through the message server or setLife(), and their effects are
// checked after further steps, never in the same statement. Many tests pin a frame on both sides:
// one step short, where nothing may have changed, then one step more.
class Stage4BossTest : public BossTest<Boss> {
protected:
    Boss& begin(int mode = 1, int timeLimit = Boss::timeLimit)
    {
        start(mode);
        setScrollVelocity(Boss::arenaScroll);
        boss_ = new Boss(timeLimit);
        return *boss_;
    }
    // Needs begin() first, since it steps boss_. The step count is exact: after it the boss has
    // just entered phase 1, so frames counted by a test from here start at the phase's beginning.
    void toPhase1()
    {
        step(Boss::entryFrames);
        ASSERT_EQ(boss_->getPhaseNumber(), 1);
    }
    // Steps until the arm slot holds a live arm again, at most n times; the steps taken.
    int stepsUntilArm(int slot, int n)
    {
        // Steps before it looks, so the smallest result is 1 and an arm already in the slot isn't
        // reported without a step. A killed arm stays in its slot while it seizes, which is why a
        // non-null slot isn't enough and isDead() is asked too. -1 means that n steps brought no
        // live arm.
        for (int i = 1; i <= n; ++i) {
            step();
            if (boss_->getArm(slot) && !boss_->getArm(slot)->isDead())
                return i;
        }
        return -1;
    }
};

TEST_F(Stage4BossTest, TheCoreLifeIsByModeAndTheEntryKeepsItShutWithTheClockStill)
{
    // Indexed by mode, 0 to 4. The other tests mostly run in mode 1, so their shares of the core's
    // life are shares of 1050.
    const float lives[5] = {900, 1050, 1350, 1500, 1700};
    for (int mode = 0; mode < 5; ++mode) {
        begin(mode);
        EXPECT_FLOAT_EQ(boss_->getMaxLife(), lives[mode]);
        EXPECT_FLOAT_EQ(core().getLife(), lives[mode]);
        EXPECT_TRUE(core().isInvincibleMode());
        // The game must go before the next begin() makes another one, with a boss of its own.
        game_.reset();
    }
    begin();
    // One step short of the entry's end: phase 0, core shut and the clock still full. The single
    // step further down flips the phase and opens the core together.
    step(Boss::entryFrames - 1);
    EXPECT_EQ(boss_->getPhaseNumber(), 0);
    EXPECT_TRUE(core().isInvincibleMode());
    EXPECT_EQ(boss_->getTimeLeft(), Boss::timeLimit);
    // The HUD's bar is blue while the core is shut.
    EXPECT_FLOAT_EQ(boss_->getCoreBarColour().get().z, 1.0f);
    EXPECT_FLOAT_EQ(boss_->getCoreBarColour().get().x, 0.1f);
    step();
    EXPECT_EQ(boss_->getPhaseNumber(), 1);
    EXPECT_FALSE(core().isInvincibleMode());
    EXPECT_NEAR(boss_->getBodyLayer()->getPosition().y, Boss::home.y, 0.01f);
    // The clock loses one frame per step once phase 1 has begun, so ten steps after the change it
    // stands at exactly ten below the limit.
    step(10);
    EXPECT_EQ(boss_->getTimeLeft(), Boss::timeLimit - 10);
    // The open core's colour is read 200 steps later and with a tolerance, so the bar may take its
    // time to change from blue.
    step(200);
    EXPECT_GT(boss_->getCoreBarColour().get().x, 0.95f);
    EXPECT_NEAR(boss_->getCoreBarColour().get().w, 0.5f, 0.01f);
}

// One kind of hitter and the life it must cost the open boss core. A loss of 0 means that the hit
// is ignored altogether, not reduced.
struct Hit {
    const char* name;
    Hitter hitter;
    float coreLoss;
};

class HitRules : public Stage4BossTest, public testing::WithParamInterface<Hit> {};

TEST_P(HitRules, OnlyHitsThatAreNotTheShipsLasersOrRaysReachTheCore)
{
    const Hit& c = GetParam();
    // The core is shut during the entry, so phase 1 has to be reached first; otherwise a zero loss
    // would say nothing about the kind of hitter.
    begin();
    toPhase1();
    EXPECT_FLOAT_EQ(coreLossFrom(c.hitter, &core(), vesk::vector4(-300, -200, 0, 1)), c.coreLoss);
}

INSTANTIATE_TEST_SUITE_P(Table, HitRules,
                         testing::Values(Hit{"ship", Hitter::ship, 10.0f}, Hit{"glaser", Hitter::glaser, 0.0f},
                                         Hit{"ray", Hitter::ray, 0.0f}, Hit{"debris", Hitter::debris, 10.0f},
                                         Hit{"block", Hitter::block, 10.0f}, Hit{"zab", Hitter::zab, 10.0f}),
                         CaseName());

TEST_F(Stage4BossTest, FastDebrisBlastedIntoTheCoreHurtsItAndSlowDebrisOrABlockThatTouchesItBreaks)
{
    begin();
    toPhase1();
    const vesk::vector4 at = core().getPosition();
    auto* fast = new Fraction;
    // Starts 60 below the core and flies up at 12, so about five steps bring it there; the limit
    // of 20 further down leaves room. The life is read beforehand, while the debris is still on
    // its way.
    fast->setPosition(at + vesk::vector4(0, -60, 0, 0));
    fast->setVelocity(vesk::vector4(0, 12, 0, 0));
    const float before = core().getLife();
    int taken = 0;
    ASSERT_TRUE(destroyedWhenGone(fast, 20, taken));
    // Two more steps after the debris is gone let its damage reach the core before the loss is
    // measured.
    step(2);
    EXPECT_NEAR(before - core().getLife(), 2.7f, 0.001f);

    // This debris gets no velocity and is placed almost on the core, as is the block. Both must
    // break on contact without costing life, so the life is read again here: the fast piece has
    // already taken its 2.7.
    auto* slow = new Fraction;
    slow->setPosition(at + vesk::vector4(0, 0, 5, 0));
    auto* block = new MediumBlock;
    block->setPosition(at);
    const float life = core().getLife();
    ASSERT_TRUE(destroyedWhenGone(slow, 5, taken));
    step(3);
    EXPECT_EQ(countOf<MediumBlock>(), 0);
    EXPECT_FLOAT_EQ(core().getLife(), life);
}

// A share of the core's full life and the phase expected two steps after the core is set to it.
struct Threshold {
    float share;
    int phase;
};

class PhaseChange : public Stage4BossTest, public testing::WithParamInterface<Threshold> {};

// The comparison is strict. In mode 1 the full life is 1050, so 0.55 gives 577.5 and stays in
// phase 1, while 0.549 gives 576.45 and moves to phase 2.
TEST_P(PhaseChange, BelowFiftyFivePercentPhase2Begins)
{
    begin();
    toPhase1();
    core().setLife(GetParam().share * boss_->getMaxLife());
    step(2);
    EXPECT_EQ(boss_->getPhaseNumber(), GetParam().phase);
    // The core stays open through the change.
    EXPECT_FALSE(core().isInvincibleMode());
}

INSTANTIATE_TEST_SUITE_P(Table, PhaseChange,
                         testing::Values(Threshold{0.6f, 1}, Threshold{0.55f, 1}, Threshold{0.549f, 2},
                                         Threshold{0.2f, 2}));

// Which slot loses its arm, the core's share of life at that time, and whether an Arm2 rather than
// an Arm1 must take its place.
struct Rebuild {
    const char* name;
    int slot;
    float share;
    bool arm2;
};

class ArmRebuild : public Stage4BossTest, public testing::WithParamInterface<Rebuild> {};

// The arm's kind and the phase treat the limit differently: at exactly 0.55 the phase is still 1,
// yet the new arm is already an Arm2. An Arm1 needs a share strictly above 0.55.
TEST_P(ArmRebuild, ADeadArmIsRebuilt240FramesLaterAsArm1AboveFiftyFivePercentElseArm2)
{
    const Rebuild& c = GetParam();
    begin();
    toPhase1();
    ArmBase* old = boss_->getArm(c.slot);
    ASSERT_NE(dynamic_cast<Arm1*>(old), nullptr);
    ArmBase* other = boss_->getArm(1 - c.slot);
    // Set before the arm is killed and left alone through the wait, so the share is the same at
    // the arm's death and at its rebuilding.
    core().setLife(c.share * boss_->getMaxLife());
    send().sendDestroy(ship(), old->getCore(), DestroyMessage::NORMAL);
    // One step passes before the wait starts to count, so after 240 steps it reads 239 and the
    // slot is empty. Step 241 builds the new arm.
    step(Boss::armRebuildFrames);
    EXPECT_EQ(boss_->getArmWait(c.slot), Boss::armRebuildFrames - 1);
    EXPECT_EQ(boss_->getArm(c.slot), nullptr);
    step();
    ArmBase* built = boss_->getArm(c.slot);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(dynamic_cast<Arm2*>(built) != nullptr, c.arm2);
    EXPECT_EQ(dynamic_cast<Arm1*>(built) != nullptr, !c.arm2);
    // The new arm has already run its first frame within the step that built it.
    EXPECT_EQ(built->getFrame(), 1);
    // The other slot's arm lived on untouched.
    EXPECT_EQ(boss_->getArm(1 - c.slot), other);
    EXPECT_EQ(boss_->getArmWait(1 - c.slot), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, ArmRebuild,
                         testing::Values(Rebuild{"upperAbove", 0, 0.8f, false}, Rebuild{"lowerAbove", 1, 0.56f, false},
                                         Rebuild{"upperAt", 0, 0.55f, true}, Rebuild{"lowerBelow", 1, 0.54f, true},
                                         Rebuild{"upperLow", 0, 0.1f, true}),
                         CaseName());

// Measures the whole delay from kill to live arm twice, 241 steps each time. The second kill comes
// before the new arm has finished swinging in, and must start a full wait rather than continue an
// old one.
TEST_F(Stage4BossTest, AnArmIsRebuiltOnlyWhileTheSlotWaitsAndEachDeathStartsTheWaitAfresh)
{
    begin();
    toPhase1();
    send().sendDestroy(ship(), boss_->getArm(0)->getCore(), DestroyMessage::NORMAL);
    EXPECT_EQ(stepsUntilArm(0, 400), Boss::armRebuildFrames + 1);
    ArmBase* second = boss_->getArm(0);
    // The id is kept, not the pointer alone: the arm will be gone by the time of the comparison,
    // and a later arm could be given the same address.
    const unsigned secondId = second->getId();
    // Shot out during its swing-in it is just as dead.
    step(30);
    // The core is still shut at this point, but being shut keeps out damage, not a destroy
    // message.
    send().sendDestroy(ship(), second->getCore(), DestroyMessage::NORMAL);
    EXPECT_EQ(stepsUntilArm(0, 400), Boss::armRebuildFrames + 1);
    EXPECT_NE(boss_->getArm(0)->getId(), secondId);
}

// The share of life that decides the kind of the rebuilt arm, and the lowest camera position that
// kind allows.
struct CameraCase {
    const char* name;
    float share;
    float minX;
    float minY;
};

class CameraRange : public Stage4BossTest, public testing::WithParamInterface<CameraCase> {};

// Only slot 0 is rebuilt, so in the second case an Arm1 still hangs in slot 1 beside the new Arm2.
// The Arm2's range must win, as the newer one.
TEST_P(CameraRange, TheNewestArmsKindSetsHowFarTheCameraFollowsTheShip)
{
    begin();
    toPhase1();
    core().setLife(GetParam().share * boss_->getMaxLife());
    send().sendDestroy(ship(), boss_->getArm(0)->getCore(), DestroyMessage::NORMAL);
    ASSERT_GT(stepsUntilArm(0, 400), 0);
    // The ship goes far out to the lower left and the camera gets 500 steps to follow, so where it
    // comes to rest is the range's limit and not a point on its way.
    ship()->place(vesk::vector4(-600, -400, 0, 1));
    step(500);
    const vesk::vector4 eye = game_->getCamera()->getPosition();
    EXPECT_NEAR(eye.x, GetParam().minX, 0.5f);
    EXPECT_NEAR(eye.y, GetParam().minY, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Table, CameraRange,
                         testing::Values(CameraCase{"arm1", 0.8f, Boss::arm1CameraMin.x, Boss::arm1CameraMin.y},
                                         CameraCase{"arm2", 0.5f, Boss::arm2CameraMin.x, Boss::arm2CameraMin.y}),
                         CaseName());

// The zero range set here would pin the camera to the centre. It still reaches the first arms'
// maximum, so the boss must apply its range during a step; one applied only in the constructor
// would be overwritten.
TEST_F(Stage4BossTest, TheFirstArmsRangeHoldsOverARangeSetJustAfterTheBossIsMade)
{
    begin();
    // As the boss scene does right after it makes the boss.
    game_->setCameraRange(vesk::vector4(0, 0, 0, 0), vesk::vector4(0, 0, 0, 0));
    ship()->place(vesk::vector4(600, 400, 0, 1));
    step(500);
    const vesk::vector4 eye = game_->getCamera()->getPosition();
    EXPECT_NEAR(eye.x, Boss::arm1CameraMax.x, 0.5f);
    EXPECT_NEAR(eye.y, Boss::arm1CameraMax.y, 0.5f);
}

TEST_F(Stage4BossTest, AnArmSwingsInShutThenSwaysWithItsCoreOpenAndShutAndItsGearsTurnWithIt)
{
    begin();
    ArmBase* arm = boss_->getArm(0);
    // Taken before any step, when the arm still has its starting angle. The swing-in has to carry
    // it more than 100 degrees away from there.
    const float folded = arm->angleAt(0);
    EXPECT_FLOAT_EQ(arm->getRotate(), folded);
    ASSERT_EQ(arm->getGears().size(), 2u);
    for (int f = 1; f <= ArmBase::swingInFrames; ++f) {
        step();
        EXPECT_TRUE(arm->getCore()->isInvincibleMode()) << f;
    }
    const float rest = arm->getRotate();
    EXPECT_NEAR(rest, arm->angleAt(ArmBase::swingInFrames), 1e-4f);
    EXPECT_GT(std::fabs(folded - rest), 100.0f);
    // Open for openFrames, then shut for shutFrames, over and over.
    int open = 0;
    int shut = 0;
    // Runs exactly one open and one shut spell. The first openFrames steps must be open, and the
    // totals then force the remaining ones to be shut, so the order is checked as well as the
    // lengths.
    for (int f = 0; f < ArmBase::openFrames + ArmBase::shutFrames; ++f) {
        step();
        (arm->isCoreOpen() ? open : shut)++;
        if (f < ArmBase::openFrames) {
            EXPECT_TRUE(arm->isCoreOpen()) << f;
        }
    }
    EXPECT_EQ(open, ArmBase::openFrames);
    EXPECT_EQ(shut, ArmBase::shutFrames);
    // It sways, and its gears turn gearRatio times as far.
    const float a0 = arm->getRotate();
    step(60);
    const float a1 = arm->getRotate();
    EXPECT_GT(std::fabs(a1 - a0), 5.0f);
    // The gear itself doesn't carry the rotation. The layer it hangs from does, so the ratio is
    // checked on the gear's parent.
    GameObject* gearLayer = arm->getGears()[0]->getParent();
    auto* turning = dynamic_cast<ChildRotLayer*>(gearLayer);
    ASSERT_NE(turning, nullptr);
    EXPECT_NEAR(turning->getRotate(), a1 * ArmBase::gearRatio, 1e-3f);
}

// Watches the arm through its swing-in, one open spell and one shut spell, and notes the shots as
// they appear. Afterwards it picks out this arm's own and compares their frames, directions and
// starting point with the arm's tables.
TEST_F(Stage4BossTest, AShutArm1FiresAFanOfThreeAlongItsHeadingFromItsTip)
{
    begin();
    ArmBase* arm = boss_->getArm(0);
    std::set<unsigned> seen;
    // The arm's angle is stored with the shot because the arm keeps swaying; read after the loop,
    // it would no longer be the heading the shot was fired along.
    struct Shot {
        int frame;
        float degrees;
        float armDegrees;
        vesk::vector4 at;
    };
    std::vector<Shot> shots;
    const int spell = ArmBase::swingInFrames + ArmBase::openFrames;
    for (int f = 1; f <= spell + ArmBase::shutFrames; ++f) {
        step();
        // A shot lives on for several steps, and the insertion succeeds only the first time its id
        // turns up. So a shot is recorded once, with the position and frame of its first sighting.
        for (Blaster* b : allOf<Blaster>())
            if (seen.insert(b->getId()).second)
                shots.push_back({f, std::atan2(b->getDirection().y, b->getDirection().x) * 57.29578f,
                                 arm->getRotate(), b->getPosition()});
    }
    std::vector<Shot> own;
    // Keeps shots that appeared within 300 of this arm sideways and in the left half of the field,
    // which leaves out those of the other arm.
    for (const Shot& s : shots)
        if (std::fabs(s.at.x - arm->getPosition().x) < 300.0f && s.at.x < 0.0f)
            own.push_back(s);
    ASSERT_EQ(own.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // The frames in shotFrames count from the start of the shut spell, so the swing-in and the
        // open spell are added.
        EXPECT_EQ(own[i].frame, spell + Arm1::shotFrames[i]);
        // atan2 gives angles from -180 to 180 and the arm's angle may lie a full turn away, so the
        // difference is wrapped. For example, a shot at 170 from an arm at -175 differs by 345,
        // which becomes -15.
        float off = own[i].degrees - own[i].armDegrees;
        while (off > 180.0f)
            off -= 360.0f;
        while (off < -180.0f)
            off += 360.0f;
        EXPECT_NEAR(off, Arm1::shotTurns[i], 0.01f) << i;
    }
    // From the tip, out beyond the core.
    const vesk::vector4 tip = own[0].at - arm->getPosition();
    EXPECT_NEAR(vesk::length(vesk::vector4(tip.x, tip.y, 0, 0)), Arm1::length + 8.0f, 3.0f);
}

// The same laser damage is sent twice, first during the swing-in and then in the open spell. The
// boss's own core ignores that laser even when open; an arm's core ignores it only while shut.
TEST_F(Stage4BossTest, AShutArmCoreTakesNothingAndAnOpenOneTakesEvenTheShipsLaser)
{
    begin();
    ArmBase* arm = boss_->getArm(1);
    step(10);
    send().sendDamage(ship(), arm->getCore(), 5.0f, new GLaser(ship()));
    step(2);
    EXPECT_FLOAT_EQ(arm->getCore()->getLife(), ArmBase::Core::life);
    // With the 12 steps already taken, this ends 12 steps into the open spell.
    step(ArmBase::swingInFrames);
    ASSERT_TRUE(arm->isCoreOpen());
    send().sendDamage(ship(), arm->getCore(), 5.0f, new GLaser(ship()));
    step(2);
    EXPECT_FLOAT_EQ(arm->getCore()->getLife(), ArmBase::Core::life - 5.0f);
}

TEST_F(Stage4BossTest, AnArmWhoseCoreDiesSeizesThenBreaksIntoDebrisAndItsShuttersAreNotMadeAgain)
{
    begin();
    toPhase1();
    ArmBase* arm = boss_->getArm(0);
    step(ArmBase::swingInFrames);
    // Saved now because the arm no longer exists when the game is asked for it at the end.
    const unsigned id = arm->getId();
    send().sendDestroy(ship(), arm->getCore(), DestroyMessage::NORMAL);
    step(2);
    ASSERT_TRUE(arm->isDead());
    const float stuck = arm->getRotate();
    // Counted after the kill has already had its effect, so the later comparison covers only the
    // debris from the final break-up.
    const int debris = countOf<Fraction>();
    // A shutter shot away now stays away.
    ArmBase::ShutterGenerator* generator = arm->getShutterGenerators()[0];
    send().sendDestroy(ship(), generator->getShutter(), DestroyMessage::NORMAL);
    // Together with the two steps above, this stops two short of seizeFrames: the arm hangs frozen
    // at its last angle but is not yet gone. Its generator has left the lost shutter unreplaced.
    step(ArmBase::seizeFrames - 4);
    EXPECT_FLOAT_EQ(arm->getRotate(), stuck);
    EXPECT_FALSE(arm->isKilled());
    EXPECT_EQ(generator->getShutter(), nullptr);
    int taken = 0;
    ASSERT_TRUE(destroyedWhenGone(arm, 10, taken));
    step(3);
    // The beams and the shutter left broke with debris of their own.
    EXPECT_GT(countOf<Fraction>(), debris + 30);
    EXPECT_FALSE(game_->findObject(id));
    // What remains belongs to the untouched arm in the other slot: its three parts and two
    // shutters.
    EXPECT_EQ(countOf<ArmBase::Parts>(), 3);
    EXPECT_EQ(countOf<ArmBase::Shutter>(), 2);
}

TEST_F(Stage4BossTest, AShutterBrokenOnALiveArmIsMadeAgainByItsGenerator)
{
    begin();
    toPhase1();
    ArmBase::ShutterGenerator* generator = boss_->getArm(1)->getShutterGenerators()[1];
    send().sendDestroy(ship(), generator->getShutter(), DestroyMessage::NORMAL);
    step(ArmBase::ShutterGenerator::respawnFrames);
    EXPECT_EQ(generator->getShutter(), nullptr);
    step();
    ASSERT_NE(generator->getShutter(), nullptr);
    EXPECT_FLOAT_EQ(generator->getShutter()->getLife(), ArmBase::Shutter::life);
}

// Killing the Arm1 with the core at half its life brings an Arm2 into the slot. Its child arm then
// dies by its own core, while the parent stays alive and in its slot, so no rebuilding starts.
TEST_F(Stage4BossTest, Arm2CarriesAChildArmWhoseCoreBreaksOnlyTheChildArm)
{
    begin();
    toPhase1();
    core().setLife(0.5f * boss_->getMaxLife());
    send().sendDestroy(ship(), boss_->getArm(1)->getCore(), DestroyMessage::NORMAL);
    ASSERT_GT(stepsUntilArm(1, 400), 0);
    auto* arm = dynamic_cast<Arm2*>(boss_->getArm(1));
    ASSERT_NE(arm, nullptr);
    Arm2::ChildArm* child = arm->getChildArm();
    ASSERT_NE(child, nullptr);
    ASSERT_NE(dynamic_cast<ArmBase::ChildCore*>(child->getCore()), nullptr);
    EXPECT_EQ(child->getParent(), arm);
    step(ArmBase::swingInFrames + 5);
    send().sendDestroy(ship(), child->getCore(), DestroyMessage::NORMAL);
    int taken = 0;
    ASSERT_TRUE(destroyedWhenGone(child, ArmBase::seizeFrames + 10, taken));
    step(2);
    EXPECT_EQ(arm->getChildArm(), nullptr);
    EXPECT_FALSE(arm->isKilled());
    EXPECT_FALSE(arm->isDead());
    EXPECT_EQ(boss_->getArm(1), arm);
}

// The slots take turns 50 frames apart in a round of 200: slot 1 at 50, slot 2 at 100, slot 3 at
// 150 and slot 0 at 200. Nothing comes at phase frame 0. At its turn a slot is filled only if it
// is empty.
TEST_F(Stage4BossTest, Phase2FillsEachEmptyTurretSlotOnItsOffsetAndDropsATurretEvery250Frames)
{
    begin();
    toPhase1();
    core().setLife(0.5f * boss_->getMaxLife());
    step();
    ASSERT_EQ(boss_->getPhaseNumber(), 2);
    ASSERT_EQ(boss_->getPhaseFrame(), 0);
    struct Frame {
        int t;
        bool filled[4];
    };
    const Frame frames[] = {{49, {false, false, false, false}}, {50, {false, true, false, false}},
                            {99, {false, true, false, false}},  {100, {false, true, true, false}},
                            {150, {false, true, true, true}},   {199, {false, true, true, true}},
                            {200, {true, true, true, true}}};
    for (const Frame& f : frames) {
        // The table holds absolute phase frames, so each row steps just the difference: from 49 to
        // 50 that is a single step.
        step(f.t - boss_->getPhaseFrame());
        for (int i = 0; i < Boss::turretSlotCount; ++i)
            EXPECT_EQ(boss_->getTurret(i) != nullptr, f.filled[i]) << f.t << " slot " << i;
    }
    FloatingTurret* turret = boss_->getTurret(2);
    const unsigned first = turret->getId();
    EXPECT_NE(dynamic_cast<FloatingTurret_Wait*>(turret->getControler()), nullptr);
    EXPECT_EQ(countOf<FloatingTurret>(), 4);
    // Goes to phase frame 249, where there are still only the four in the slots. The next step
    // adds a fifth, the dropped one, which takes no slot.
    step(249 - 200);
    EXPECT_EQ(countOf<FloatingTurret>(), 4);
    step();
    EXPECT_EQ(countOf<FloatingTurret>(), 5);
    // A turret broken in its slot is replaced at the slot's next turn, and not before.
    send().sendDestroy(ship(), turret->getPlatform(), DestroyMessage::NORMAL);
    step(5);
    EXPECT_EQ(boss_->getTurret(2), nullptr);
    // Five steps have passed since frame 250, so this makes 44 more and stops at 299. Slot 2 was
    // last served at 100, and its next turn is 300.
    step(300 - boss_->getPhaseFrame() - 1);
    EXPECT_EQ(boss_->getTurret(2), nullptr);
    step();
    ASSERT_NE(boss_->getTurret(2), nullptr);
    EXPECT_NE(boss_->getTurret(2)->getId(), first);
    int falls = 0;
    for (FloatingTurret* t : allOf<FloatingTurret>())
        falls += dynamic_cast<FloatingTurret_Fall*>(t->getControler()) ? 1 : 0;
    EXPECT_EQ(falls, 1);
}

TEST_F(Stage4BossTest, TheBossesOwnShotsPassItsTurretsAndTheirsPassItsArms)
{
    begin();
    toPhase1();
    core().setLife(0.5f * boss_->getMaxLife());
    // Carries phase 2 past frame 50, when slot 1 gets the turret used below.
    step(60);
    FloatingTurret* turret = boss_->getTurret(1);
    ASSERT_NE(turret, nullptr);
    turret->disarm();
    FloatingTurret::Platform* platform = turret->getPlatform();
    ArmBase* arm = boss_->getArm(0);
    ArmBase::Shutter* shutter = arm->getShutterGenerators()[0]->getShutter();
    // A shot from an arm's core through the turret, and one from the turret through a shutter.
    new Blaster(platform->getPosition(), vesk::vector4(0, -1, 0, 0), arm->getCore());
    new Blaster(shutter->getPosition(), vesk::vector4(0, -1, 0, 0), turret->getHead(1));
    // A stranger's shot through the same turret does hurt it.
    auto* stranger = new Zab;
    stranger->setPosition(vesk::vector4(-300, -200, 0, 1));
    step(3);
    EXPECT_FLOAT_EQ(platform->getLife(), FloatingTurret::platformLife[1]);
    EXPECT_FLOAT_EQ(shutter->getLife(), ArmBase::Shutter::life);
    // The control: the same shot at the same place, differing only in its shooter. Without it, the
    // two checks above would also pass if shots never hurt a turret at all.
    new Blaster(platform->getPosition(), vesk::vector4(0, -1, 0, 0), stranger);
    step(3);
    EXPECT_LT(platform->getLife(), FloatingTurret::platformLife[1]);
}

// Counts new enemies over two whole cycles by type and, for fighters, by controller. The totals
// are checked after one cycle and must be exactly double after two, which shows that the cycle
// repeats.
TEST_F(Stage4BossTest, Phase1SendsHeavyFightersFightersAndZabsOnA1900FrameCycle)
{
    begin();
    toPhase1();
    std::set<unsigned> seen;
    int lasers = 0;
    int missiles = 0;
    int fighters = 0;
    int zabs = 0;
    for (int f = 1; f <= 2 * Boss::waveCycle; ++f) {
        step();
        for (const auto& e : game_->getObjects()) {
            GameObject* o = e.second;
            // Enemies stay in the game for many steps; the id set makes sure that each is counted
            // only at first sight.
            if (!seen.insert(o->getId()).second)
                continue;
            if (auto* h = dynamic_cast<HeavyFighter*>(o)) {
                lasers += dynamic_cast<HeavyFighter_Laser*>(h->getControler()) ? 1 : 0;
                missiles += dynamic_cast<HeavyFighter_Missiles2*>(h->getControler()) ? 1 : 0;
            } else if (auto* fighter = dynamic_cast<Fighter*>(o)) {
                fighters += dynamic_cast<Fighter_Rush*>(fighter->getControler()) ? 1 : 0;
            } else if (dynamic_cast<Zab*>(o)) {
                ++zabs;
            }
        }
        if (f == Boss::waveCycle) {
            EXPECT_EQ(lasers, 2);
            EXPECT_EQ(missiles, 1);
            EXPECT_EQ(fighters, 6);
            EXPECT_EQ(zabs, 8);
        }
    }
    EXPECT_EQ(lasers, 4);
    EXPECT_EQ(missiles, 2);
    EXPECT_EQ(fighters, 12);
    EXPECT_EQ(zabs, 16);
}

TEST_F(Stage4BossTest, RunningOutOfTimeEndsTheFightWithABonusOf0)
{
    // A limit of 300 frames replaces the default so that the clock runs out soon after the entry.
    begin(1, 300);
    toPhase1();
    expectTimeOut();
}

// Follows the death frame by frame: arms and other enemies go at once without debris, the body
// loses its parts one after another, and the core leaves last. The ground block stands for terrain
// and must outlive all of it.
TEST_F(Stage4BossTest, DeathTakesTheArmsWithoutDebrisAndEveryOtherEnemyKeepsTerrainBreaksTheBodyAndEndsAt420)
{
    begin();
    toPhase1();
    step(500);
    auto* fighter = new Fighter;
    fighter->setPosition(vesk::vector4(0, -100, 0, 1));
    auto* ground = new StaticGround;
    ground->setBox(vesk::Box(vesk::vector4(40, 10, 10, 0)));
    ground->setPosition(vesk::vector4(0, -200, 0, 1));
    // Read before the core is emptied: the time recorded for the fight must be what was left then.
    const int secondsLeft = boss_->getSecondsLeft();
    ASSERT_EQ(countOf<Boss::Parts>(), Boss::partCount);
    core().setLife(0.0f);
    toDeathFrame(1);
    EXPECT_EQ(game_->getBossTime(), secondsLeft);
    EXPECT_EQ(ship()->invincible_, Boss::deathInvincibleFrames);
    // Read in the step it left.
    EXPECT_TRUE(fighter->isDestroyed());
    step(3);
    EXPECT_EQ(countOf<ArmBase>(), 0);
    EXPECT_EQ(countOf<ArmBase::Parts>(), 0);
    EXPECT_EQ(countOf<ArmBase::Core>(), 0);
    EXPECT_EQ(countOf<Fraction>(), 0);
    EXPECT_FALSE(ground->isKilled());
    EXPECT_FALSE(boss_->getStageCore()->isKilled());
    struct Frame {
        int t;
        int parts;
    };
    // The parts go faster and faster. Their count drops at the checkpoints 250, 300, 340, 370, 390
    // and 400, so the gaps are 50, 40, 30, 20 and 10 frames.
    const Frame frames[] = {{249, 6}, {250, 5}, {299, 5}, {300, 4}, {340, 3}, {370, 2}, {389, 2}, {390, 1}, {400, 0}};
    // Counted once death frame t has run.
    for (const Frame& f : frames) {
        toDeathFrame(f.t);
        EXPECT_EQ(countOf<Boss::Parts>(), f.parts) << f.t;
    }
    // Still no debris: the body went without.
    EXPECT_EQ(countOf<Fraction>(), 0);
    EXPECT_EQ(countOf<BossDestroyImpact>(), 0);
    // The core outlives the last part and is still there one frame before the end. The next step
    // marks the boss as killed, and the step after that shows the final impact and its debris.
    toDeathFrame(Boss::deathEnd - 1);
    ASSERT_NE(boss_->getStageCore(), nullptr);
    step();
    EXPECT_TRUE(boss_->isKilled());
    step();
    EXPECT_EQ(countOf<BossDestroyImpact>(), 1);
    EXPECT_EQ(countOf<Boss::Core>(), 0);
    EXPECT_GT(countOf<Fraction>(), 0);
    EXPECT_FALSE(ground->isKilled());
}

TEST_F(Stage4BossTest, DyingInPhase2TakesArm2sWithTheirChildArmsAndTheTurretsWithoutAnyDebris)
{
    begin();
    toPhase1();
    core().setLife(0.5f * boss_->getMaxLife());
    for (int slot = 0; slot < 2; ++slot)
        send().sendDestroy(ship(), boss_->getArm(slot)->getCore(), DestroyMessage::NORMAL);
    // Both arms were killed together, so waiting for slot 1 is enough for both slots.
    ASSERT_GT(stepsUntilArm(1, 400), 0);
    step(ArmBase::swingInFrames);
    ASSERT_EQ(countOf<Arm2::ChildArm>(), 2);
    // Four turrets in the slots and the one dropped at phase frame 250, which the arms' wait and
    // swing-in have carried the fight past.
    ASSERT_EQ(countOf<FloatingTurret>(), 5);
    // The first arms' debris is cleared with the rest; none may come after.
    core().setLife(0.0f);
    toDeathFrame(1);
    step(5);
    EXPECT_EQ(countOf<Fraction>(), 0);
    EXPECT_EQ(countOf<ArmBase>(), 0);
    EXPECT_EQ(countOf<FloatingTurret>(), 0);
    EXPECT_EQ(countOf<FloatingTurret::HeadParts>(), 0);
    // The body is still whole, as its parts only start to go much later in the death.
    EXPECT_EQ(countOf<Boss::Parts>(), Boss::partCount);
}

TEST_F(Stage4BossTest, AWholeFightRunsThroughEveryPhaseAndLeavesNothingOfTheBossBehind)
{
    begin(1);
    ship()->place(vesk::vector4(0, -200, 0, 1));
    std::vector<int> phases;
    // Wears the core down evenly over 2500 damaging frames, in mode 1 by 0.42 a frame. Damage sent
    // during the entry has no effect, since the core is shut.
    const float wear = boss_->getMaxLife() / 2500.0f;
    int frames = 0;
    // The cap ends the loop if the boss never dies; the assertion after it then fails instead of
    // the test hanging.
    while (!boss_->isKilled() && frames < 8000) {
        // Notes a phase only when it differs from the last one noted, so a phase skipped or
        // entered twice would show in the list.
        if (phases.empty() || phases.back() != boss_->getPhaseNumber())
            phases.push_back(boss_->getPhaseNumber());
        if (!boss_->isDying()) {
            send().sendDamage(ship(), &core(), wear, nullptr);
            // The arms are shot out now and then, turrets too.
            if (frames % 350 == 200)
                for (int slot = 0; slot < 2; ++slot)
                    if (ArmBase* arm = boss_->getArm(slot); arm && arm->getCore())
                        send().sendDestroy(ship(), arm->getCore(), DestroyMessage::NORMAL);
            // At frame 450 this picks slot 0, at 950 slot 1, and so on round the four. Before
            // phase 2 the slots are empty and nothing is sent.
            if (frames % 500 == 450)
                if (FloatingTurret* t = boss_->getTurret(frames / 500 % Boss::turretSlotCount))
                    send().sendDestroy(ship(), t->getPlatform(), DestroyMessage::NORMAL);
        }
        step();
        ++frames;
    }
    ASSERT_TRUE(boss_->isKilled());
    EXPECT_EQ(phases, (std::vector<int>{0, 1, 2, 3}));
    step(3);
    EXPECT_EQ(countOf<Boss::Core>(), 0);
    EXPECT_EQ(countOf<Boss::Parts>(), 0);
    EXPECT_EQ(countOf<ArmBase>(), 0);
    EXPECT_EQ(countOf<ArmBase::ShutterGenerator>(), 0);
    EXPECT_EQ(countOf<FloatingTurret>(), 0);
    EXPECT_EQ(countOf<Layer>(), 0);
    EXPECT_GT(game_->getBossTime(), 0);
}

// The fight from its entry into phase 2, arms broken and their debris blasted about: the scene's
// hash every 50 frames.
std::vector<std::uint64_t> scriptedFight(Game& game, ChargeShip* ship, Boss* boss, unsigned firstId)
{
    ship->place(vesk::vector4(0, -200, 0, 1));
    std::vector<std::uint64_t> hashes;
    // Events are sent before the step of the same number. An arm killed at 900 is back at 1140,
    // and as the core was halved at 700 it is an Arm2, so the later hashes cover both kinds. A
    // hash every 50 frames makes 36.
    for (int f = 1; f <= 1800; ++f) {
        if (f == 300 || f == 900)
            for (int slot = 0; slot < 2; ++slot)
                if (ArmBase* arm = boss->getArm(slot); arm && arm->getCore())
                    getMessageServer()->sendDestroy(ship, arm->getCore(), DestroyMessage::NORMAL);
        if (f == 400 || f == 1000)
            standInBlast(ship, vesk::vector4(-150, 0, 0, 1), 300);
        if (f == 700)
            boss->getStageCore()->setLife(0.5f * boss->getMaxLife());
        game.step();
        if (f % 50 == 0)
            hashes.push_back(sceneHash(game, firstId));
    }
    return hashes;
}

// Runs the same script twice with nothing changed but the number of threads. Any result that
// depends on the order in which threads finish would show as a differing hash.
TEST_F(Stage4BossTest, TheFightComputesTheSameFramesWithOneAndFourThreads)
{
    std::vector<std::uint64_t> runs[2];
    const int threads[2] = {1, 4};
    for (int r = 0; r < 2; ++r) {
        // Ids keep growing from game to game: the hash counts them from here.
        const unsigned firstId = Object::getLastId();
        start(1, 1, threads[r], 7);
        setScrollVelocity(Boss::arenaScroll);
        setDebrisDrift(vesk::vector4(0, -0.02f, 0, 0));
        boss_ = new Boss;
        runs[r] = scriptedFight(*game_, ship(), boss_, firstId);
        EXPECT_EQ(boss_->getPhaseNumber(), 2);
        // The first game is taken down fully inside the loop, so that the second run doesn't start
        // with anything left from it.
        game_->finish();
        game_.reset();
        resetWorld();
    }
    // The loop below indexes both lists by the first one's size, so equal sizes must be certain
    // before it. The message turns the index back into a frame: index 3 is frame 200.
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (std::size_t i = 0; i < runs[0].size(); ++i)
        EXPECT_EQ(runs[0][i], runs[1][i]) << "frame " << 50 * (i + 1);
}

} // namespace

} // namespace trenzel::test
