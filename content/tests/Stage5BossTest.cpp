// Stage 5's boss: what its own weapons take off the core once a ship has turned them (pendulums,
// laser bars, red rays) and that they leave no debris, the armour passing on 0.9 and ignoring
// beams, the two life thresholds and their turns, the fans of red rays coming twice as often
// after 1500 frames, the waves' spawn timings, the background's parameters by the core's life,
// the clock, and the death sequence with the boss's impact.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/Impact.h"
#include "content/LargeBlock.h"
#include "content/LaserTurret.h"
#include "content/MediumBlock.h"
#include "content/MoveGround.h"
#include "content/StageBase.h"
#include "content/WeakIterator.h"
#include "content/Shell.h"
#include "content/Zab.h"
#include "content/Fraction.h"
#include "content/stage5/Boss.h"
#include "content/stage5/BossParts.h"
#include "content/stage5/LaserBar.h"
#include "content/stage5/Pendulum.h"
#include "content/tests/BossFixture.h"
#include "player/RedRay.h"
#include "player/RedRayBit.h"
#include "render/Stage5Background.h"
#include "world/Object.h"
#include "world/StateHash.h"

namespace trenzel::test {

namespace {

using stage5::Boss;
using stage5::LaserBar;
using stage5::Pendulum;

class Stage5BossTest : public BossTest<Boss> {
protected:
    Boss& begin(int mode = 1, int timeLimit = Boss::timeLimit)
    {
        start(mode);
        stage_ = new BossStage;
        boss_ = new Boss(*stage_, timeLimit);
        return *boss_;
    }
    float maxLife() { return boss_->getMaxLife(); }
    void toPhase1()
    {
        step(Boss::entryFrames);
        ASSERT_EQ(boss_->getPhaseNumber(), 1);
    }
    // Through the first turn into phase 2's first frame.
    void toPhase2()
    {
        toPhase1();
        core().setLife(0.6f * maxLife());
        step(Boss::turnFrames + 1);
        ASSERT_EQ(boss_->getPhaseNumber(), 3);
        ASSERT_FALSE(core().isInvincibleMode());
    }
    void toPhase3()
    {
        toPhase2();
        core().setLife(0.25f * maxLife());
        step(Boss::turnFrames + 1);
        ASSERT_EQ(boss_->getPhaseNumber(), 5);
        ASSERT_EQ(boss_->getPhaseFrame(), 0);
    }
    // A ship's push of nothing: it turns the boss's own weapon against it.
    void knock(GameObject* o) { send().sendAccel(ship(), o, vesk::vector4(0, 0, 0, 0)); }

    BossStage* stage_ = nullptr;
};

// The boss's own weapons, placed on the core, knocked by a ship or not.
enum class Weapon { pendulum, laserBar, redRay, mediumBlock, largeBlock };
struct Turned {
    const char* name;
    Weapon weapon;
    bool knocked;
    float coreLoss;
    bool debris;
};

class OwnWeapons : public Stage5BossTest, public testing::WithParamInterface<Turned> {};

TEST_P(OwnWeapons, OnceTurnedTheyAreUsedUpOnTheCoreWithoutDebris)
{
    const Turned& c = GetParam();
    begin();
    toPhase1();
    // Away from everything the phase sends in.
    boss_->getBodyLayer()->setPosition(vesk::vector4(200, 0, 0, 1));
    step();
    const vesk::vector4 at = core().getPosition();
    GameObject* weapon = nullptr;
    switch (c.weapon) {
    case Weapon::pendulum:
        // Hung straight over the core, its tip passes through it.
        weapon = new Pendulum(Pendulum::Swing{at.x, true, 0.0f, 300, 0.0f}, boss_->getGroup());
        break;
    case Weapon::laserBar:
        weapon = new LaserBar(at, vesk::vector4(0, 0, 0, 0), boss_->getGroup());
        break;
    case Weapon::redRay:
        weapon = new RedRay(at, vesk::vector4(0, 0, 0, 0), &core());
        break;
    case Weapon::mediumBlock:
    case Weapon::largeBlock: {
        MediumBlock* block = c.weapon == Weapon::largeBlock ? new LargeBlock : new MediumBlock;
        block->setPosition(at);
        weapon = block;
        break;
    }
    }
    if (c.knocked)
        knock(weapon);
    const float before = core().getLife();
    const int debris = countOf<Fraction>();
    int taken = 0;
    const bool destroyed = destroyedWhenGone(weapon, 20, taken);
    EXPECT_EQ(destroyed, c.knocked);
    // Debris is made in the step its maker leaves.
    const int debrisAfter = countOf<Fraction>();
    step(3);
    EXPECT_FLOAT_EQ(before - core().getLife(), c.coreLoss);
    if (c.debris)
        EXPECT_GT(debrisAfter, debris);
    else
        EXPECT_EQ(debrisAfter, debris);
}

INSTANTIATE_TEST_SUITE_P(Table, OwnWeapons,
                         testing::Values(Turned{"pendulum", Weapon::pendulum, true, 250.0f, false},
                                         Turned{"laserBar", Weapon::laserBar, true, 200.0f, false},
                                         Turned{"redRay", Weapon::redRay, true, 20.0f, false},
                                         Turned{"pendulumSparesItsBoss", Weapon::pendulum, false, 0.0f, false},
                                         Turned{"laserBarSparesItsBoss", Weapon::laserBar, false, 0.0f, false},
                                         Turned{"redRaySparesItsBoss", Weapon::redRay, false, 0.0f, false},
                                         // Blocks are no one's: they break on it into debris.
                                         Turned{"mediumBlock", Weapon::mediumBlock, true, 20.0f, true},
                                         Turned{"largeBlock", Weapon::largeBlock, true, 40.0f, true}),
                         CaseName());

TEST_F(Stage5BossTest, ABlastedPendulumSlidesIntoTheCoreAndTakes250)
{
    begin();
    toPhase1();
    step();
    std::vector<Pendulum*> pendulums = allOf<Pendulum>();
    ASSERT_EQ(pendulums.size(), 6u);
    // The nearest to the core, thrown towards it as a ship's blast throws it.
    Pendulum* nearest = pendulums.back();
    for (Pendulum* p : pendulums)
        if (p->getHome().x > nearest->getHome().x)
            nearest = p;
    const float before = core().getLife();
    send().sendAccel(ship(), nearest, vesk::vector4(14, 0, 0, 0));
    int taken = 0;
    ASSERT_TRUE(destroyedWhenGone(nearest, 200, taken));
    step(2);
    EXPECT_FLOAT_EQ(before - core().getLife(), 250.0f);
    EXPECT_EQ(countOf<Pendulum>(), 5);
    // Left alone, the others swing for ever without touching it.
    step(600);
    EXPECT_EQ(countOf<Pendulum>(), 5);
    EXPECT_FLOAT_EQ(before - core().getLife(), 250.0f);
}

TEST_F(Stage5BossTest, APendulumSwingsAboutItsPivotAndStaysWhereAShipKnocksIt)
{
    begin();
    auto* p = new Pendulum(Pendulum::Swing{-100.0f, false, 20.0f, 200, 90.0f}, boss_->getGroup());
    step(50);
    // A quarter period after 90°: hanging straight, up from the bottom edge.
    EXPECT_NEAR(p->getSwingAngle(), 0.0f, 0.01f);
    EXPECT_NEAR(p->getPosition().x, -100.0f, 0.01f);
    EXPECT_NEAR(p->getPosition().y, -Pendulum::pivotY + Pendulum::length / 2, 0.01f);
    step(50);
    EXPECT_NEAR(p->getSwingAngle(), -20.0f, 0.01f);
    const double r = -20.0 * 3.14159265358979 / 180.0;
    EXPECT_NEAR(p->getPosition().x, -100.0f - Pendulum::length / 2 * static_cast<float>(std::sin(r)), 0.01f);
    // A push from no ship (an impact's shock wave) rocks it: it slides back home, still the boss's.
    send().sendAccel(nullptr, p, vesk::vector4(10, 5, 0, 0));
    step(60);
    EXPECT_FALSE(p->isKnocked());
    EXPECT_EQ(p->getGroup(), boss_->getGroup());
    EXPECT_GT(p->getPivot().x, -100.0f + 100.0f);
    EXPECT_FLOAT_EQ(p->getPivot().y, -Pendulum::pivotY);
    step(1500);
    EXPECT_NEAR(p->getPivot().x, -100.0f, 5.0f);
    // A ship's knock frees it: 8 a frame dying away by 4 % a frame carries it 200 (away from the
    // core here), and there it stays.
    const unsigned id = p->getId();
    send().sendAccel(ship(), p, vesk::vector4(-10, 0, 0, 0));
    step(400);
    ASSERT_EQ(game_->findObject(id), p);
    EXPECT_TRUE(p->isKnocked());
    EXPECT_NE(p->getGroup(), boss_->getGroup());
    EXPECT_NEAR(p->getPivot().x, -100.0f - 200.0f, 6.0f);
    const float rest = p->getPivot().x;
    step(600);
    ASSERT_EQ(game_->findObject(id), p);
    EXPECT_FLOAT_EQ(p->getPivot().x, rest);
}

// What reaches the core through an armour block, and what reaches it straight.
struct Hit {
    const char* name;
    Hitter hitter;
    bool onPart;
    float coreLoss;
};

class ArmourRules : public Stage5BossTest, public testing::WithParamInterface<Hit> {};

TEST_P(ArmourRules, BeamsNeverHurtAndTheArmourPassesOnNineTenths)
{
    const Hit& c = GetParam();
    begin();
    toPhase1();
    Boss::CoreParts* part = boss_->getParts().back();
    ASSERT_NE(part, nullptr);
    GameObject* target = c.onPart ? static_cast<GameObject*>(part) : &core();
    EXPECT_FLOAT_EQ(coreLossFrom(c.hitter, target, vesk::vector4(-300, 250, 0, 1)), c.coreLoss);
    EXPECT_FLOAT_EQ(part->getLife(), Boss::CoreParts::life);
}

INSTANTIATE_TEST_SUITE_P(Table, ArmourRules,
                         testing::Values(Hit{"shipOnCore", Hitter::ship, false, 10.0f},
                                         Hit{"glaserOnCore", Hitter::glaser, false, 0.0f},
                                         Hit{"rayOnCore", Hitter::ray, false, 0.0f},
                                         Hit{"laserOnCore", Hitter::laser, false, 0.0f},
                                         Hit{"debrisOnCore", Hitter::debris, false, 10.0f},
                                         Hit{"blockOnCore", Hitter::block, false, 10.0f},
                                         Hit{"shipOnPart", Hitter::ship, true, 9.0f},
                                         Hit{"glaserOnPart", Hitter::glaser, true, 0.0f},
                                         Hit{"rayOnPart", Hitter::ray, true, 0.0f},
                                         Hit{"laserOnPart", Hitter::laser, true, 0.0f},
                                         Hit{"debrisOnPart", Hitter::debris, true, 9.0f},
                                         Hit{"blockOnPart", Hitter::block, true, 9.0f}),
                         CaseName());

TEST_F(Stage5BossTest, TheCoreLifeIsByModeItStartsOpenAndGlidesInFrom181To360)
{
    for (int mode = 0; mode < 5; ++mode) {
        begin(mode);
        EXPECT_FLOAT_EQ(maxLife(), Boss::coreLife[mode]);
        EXPECT_FLOAT_EQ(core().getLife(), Boss::coreLife[mode]);
        EXPECT_FALSE(core().isInvincibleMode());
        game_.reset();
    }
    begin();
    step(Boss::glideFrom);
    EXPECT_FLOAT_EQ(boss_->getBodyLayer()->getPosition().x, Boss::entrance.x);
    step(90);
    const float s = static_cast<float>(std::sin(3.14159265358979 / 4));
    const float x = Boss::entrance.x + (Boss::home.x - Boss::entrance.x) * s;
    EXPECT_NEAR(boss_->getBodyLayer()->getPosition().x, x, 0.01f);
    step(89);
    EXPECT_EQ(boss_->getPhaseNumber(), 0);
    EXPECT_EQ(countOf<Pendulum>(), 0);
    step();
    EXPECT_EQ(boss_->getPhaseNumber(), 1);
    EXPECT_NEAR(boss_->getBodyLayer()->getPosition().x, Boss::home.x, 0.01f);
    // The clock ran from the start: the core was open.
    EXPECT_EQ(boss_->getTimeLeft(), Boss::timeLimit - Boss::entryFrames);
    step();
    EXPECT_EQ(countOf<Pendulum>(), 6);
}

struct Threshold {
    const char* name;
    bool second;
    float share;
    bool turns;
};

class Thresholds : public Stage5BossTest, public testing::WithParamInterface<Threshold> {};

TEST_P(Thresholds, BelowTheShareTheBodyTurnsFor360FramesInvincibleWithTheClockStill)
{
    const Threshold& c = GetParam();
    begin();
    if (c.second)
        toPhase2();
    else
        toPhase1();
    const int phase = boss_->getPhaseNumber();
    core().setLife(c.share * maxLife());
    step();
    ASSERT_EQ(boss_->getPhaseNumber(), c.turns ? phase + 1 : phase);
    EXPECT_EQ(core().isInvincibleMode(), c.turns);
    if (!c.turns)
        return;
    const int clock = boss_->getTimeLeft();
    ChildRotLayer* layer = c.second ? boss_->getRollLayer() : boss_->getTiltLayer();
    step(Boss::turnFrames / 2);
    EXPECT_NEAR(layer->getRotate(), 45.0f, 0.01f);
    step(Boss::turnFrames / 2 - 1);
    EXPECT_TRUE(core().isInvincibleMode());
    EXPECT_EQ(boss_->getPhaseNumber(), phase + 1);
    EXPECT_EQ(boss_->getTimeLeft(), clock);
    step();
    EXPECT_FALSE(core().isInvincibleMode());
    EXPECT_EQ(boss_->getPhaseNumber(), phase + 2);
    EXPECT_NEAR(layer->getRotate(), 90.0f, 0.01f);
    // Hits count again.
    const float life = core().getLife();
    send().sendDamage(ship(), &core(), 10.0f, nullptr);
    step();
    EXPECT_FLOAT_EQ(core().getLife(), life - 10.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, Thresholds,
                         testing::Values(Threshold{"above066", false, 0.661f, false},
                                         Threshold{"below066", false, 0.659f, true},
                                         Threshold{"above03", true, 0.301f, false},
                                         Threshold{"below03", true, 0.299f, true}),
                         CaseName());

TEST_F(Stage5BossTest, TheFanRateDoublesOver1500FramesFromTheTwoPlacesInTurn)
{
    begin();
    toPhase3();
    std::vector<int> launches;
    // Where each bit was first seen, and whose core it serves.
    std::vector<vesk::vector4> starts;
    std::vector<GameObject*> cores;
    std::set<unsigned> seen;
    for (int f = 1; f <= 3000; ++f) {
        const int before = boss_->getFansLaunched();
        step();
        if (boss_->getFansLaunched() != before)
            launches.push_back(f);
        for (RedRayBit* b : allOf<RedRayBit>())
            if (seen.insert(b->getId()).second) {
                starts.push_back(b->getPosition());
                cores.push_back(b->getCore());
            }
        // Fired fans would crowd the field: the bits are followed only to their start.
        if (f % 100 == 0)
            for (RedRay* r : allOf<RedRay>())
                send().sendKill(nullptr, r);
    }
    // 1 + t ÷ 1500 a frame reaches 150 at frame 144; 15 launches by 1500 (2250.5 ÷ 150),
    // then one every 75 frames.
    ASSERT_GE(launches.size(), 35u);
    EXPECT_EQ(launches.front(), 144);
    EXPECT_EQ(std::count_if(launches.begin(), launches.end(), [](int f) { return f <= 1500; }), 15);
    EXPECT_EQ(std::count_if(launches.begin(), launches.end(), [](int f) { return f > 1500; }), 20);
    for (std::size_t i = 17; i < launches.size(); ++i)
        EXPECT_EQ(launches[i] - launches[i - 1], 75) << i;
    // The gaps shrink from about 150 to 75.
    EXPECT_GE(launches[1] - launches[0], 130);
    ASSERT_EQ(starts.size(), launches.size());
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const vesk::vector4& from = i % 2 == 0 ? Boss::fanRight : Boss::fanLeft;
        EXPECT_NEAR(starts[i].x, from.x, 5.0f) << i;
        EXPECT_NEAR(starts[i].y, from.y, 5.0f) << i;
        EXPECT_EQ(cores[i], &core()) << i;
    }
}

TEST_F(Stage5BossTest, Phase3SendsDefendingIteratorsFromTwoSlotsAt120And360AndZabsEvery300)
{
    begin();
    toPhase3();
    std::set<unsigned> zabs;
    std::vector<int> zabAt;
    std::vector<bool> straight;
    auto note = [&](int from, int n) {
        for (int f = from; f < from + n; ++f) {
            step();
            for (Zab* z : allOf<Zab>())
                if (zabs.insert(z->getId()).second) {
                    zabAt.push_back(f);
                    straight.push_back(dynamic_cast<Zab_Straight*>(z->getControler()) != nullptr);
                }
        }
    };
    note(1, 119);
    EXPECT_EQ(countOf<WeakIterator>(), 0);
    note(120, 1);
    EXPECT_EQ(countOf<WeakIterator>(), 1);
    ASSERT_NE(boss_->getIterator(0), nullptr);
    EXPECT_EQ(boss_->getIterator(1), nullptr);
    note(121, 239);
    EXPECT_EQ(countOf<WeakIterator>(), 1);
    note(360, 1);
    EXPECT_EQ(countOf<WeakIterator>(), 2);
    // A slot whose iterator is gone sends the next after its wait.
    send().sendKill(nullptr, boss_->getIterator(0));
    note(361, 2);
    EXPECT_EQ(boss_->getIterator(0), nullptr);
    // Forgotten at 362, it waits 480 frames counting that one.
    note(363, Boss::iteratorRespawn - 2);
    EXPECT_EQ(boss_->getIterator(0), nullptr);
    note(361 + Boss::iteratorRespawn, 1);
    EXPECT_NE(boss_->getIterator(0), nullptr);
    EXPECT_EQ(zabAt, (std::vector<int>{300, 300, 600, 600}));
    // Pairs that thrust across the field and pairs that rush the ship, in turn.
    EXPECT_EQ(straight, (std::vector<bool>{true, true, false, false}));
}

// Phase 1's cycle of shells: gravity shells at 120 and 200, burst shells at 900, and a launcher
// down the middle at 1560 that fans its missiles at the ship.
TEST_F(Stage5BossTest, Phase1SendsItsShellsOnTheirCycleEndingWithALauncher)
{
    begin();
    toPhase1();
    std::set<unsigned> seen;
    std::vector<std::pair<int, std::string>> shells;
    for (int f = 1; f <= 1600; ++f) {
        step();
        for (Shell* sh : allOf<Shell>())
            if (seen.insert(sh->getId()).second) {
                IControler* c = sh->getControler();
                const char* kind = dynamic_cast<Shell_GravityMissile*>(c) ? "gravity"
                                   : dynamic_cast<Shell_BurstMissile*>(c) ? "burst"
                                   : dynamic_cast<Shell_Launcher*>(c)     ? "launcher"
                                                                          : "?";
                shells.emplace_back(f, kind);
            }
    }
    const std::vector<std::pair<int, std::string>> expected{
        {120, "gravity"}, {200, "gravity"}, {900, "burst"}, {900, "burst"}, {1560, "launcher"}};
    EXPECT_EQ(shells, expected);
}

TEST_F(Stage5BossTest, Phase1BlocksComeByTheTwoRhythmsAndPhase2ByItsFour)
{
    begin();
    toPhase1();
    std::set<unsigned> large, medium;
    std::vector<int> largeAt, mediumAt;
    for (int f = 1; f <= 480; ++f) {
        step();
        for (LargeBlock* b : allOf<LargeBlock>())
            if (large.insert(b->getId()).second)
                largeAt.push_back(f);
        for (MediumBlock* b : allOf<MediumBlock>())
            if (!dynamic_cast<LargeBlock*>(b) && medium.insert(b->getId()).second)
                mediumAt.push_back(f);
    }
    EXPECT_EQ(largeAt, (std::vector<int>{120, 240, 360, 480}));
    EXPECT_EQ(mediumAt, (std::vector<int>{80, 160, 240, 320, 400, 480}));
    game_.reset();

    begin();
    toPhase2();
    std::set<unsigned> grounds, bars, turrets;
    std::vector<int> groundAt, barAt, turretAt;
    for (int f = 1; f <= 760; ++f) {
        step();
        for (MoveGround* g : allOf<MoveGround>())
            if (grounds.insert(g->getId()).second)
                groundAt.push_back(f);
        for (LaserBar* b : allOf<LaserBar>())
            if (bars.insert(b->getId()).second)
                barAt.push_back(f);
        for (LaserTurret* t : allOf<LaserTurret>())
            if (turrets.insert(t->getId()).second)
                turretAt.push_back(f);
    }
    std::vector<int> expected;
    for (int f = 29; f <= 760; f += 40) {
        expected.push_back(f);
        if (f == 709)
            expected.push_back(720);
    }
    EXPECT_EQ(groundAt, expected);
    EXPECT_EQ(barAt, (std::vector<int>{160, 320, 480, 640}));
    EXPECT_EQ(turretAt, (std::vector<int>{70, 140, 210, 280, 350, 420, 490, 560, 630, 700}));
    // Each turret rides a piston.
    for (LaserTurret* t : allOf<LaserTurret>())
        EXPECT_NE(dynamic_cast<MoveGround*>(t->getParent()), nullptr);
}

TEST_F(Stage5BossTest, TheBackgroundShowsTheCoresLifeEveryFrame)
{
    begin();
    step(10);
    auto* background = new stage5::Background;
    stage_->setBackground(background);
    step();
    EXPECT_FLOAT_EQ(background->getAgitation(), 1.0f);
    EXPECT_FLOAT_EQ(background->getBrightness(), 2.2f);
    core().setLife(0.5f * maxLife());
    step();
    EXPECT_FLOAT_EQ(background->getAgitation(), 1.5f);
    EXPECT_FLOAT_EQ(background->getBrightness(), 1.6f);
    core().setLife(0.25f * maxLife());
    step();
    EXPECT_FLOAT_EQ(background->getAgitation(), 1.75f);
    EXPECT_FLOAT_EQ(background->getBrightness(), 1.3f);
    // Through the death too, down to an empty core.
    core().setLife(0.0f);
    step(3);
    EXPECT_FLOAT_EQ(background->getAgitation(), 2.0f);
    EXPECT_FLOAT_EQ(background->getBrightness(), 1.0f);
}

// The fight leaves the hall alone until the death; then every box glows warmer, sinks and drifts
// away from the hall's axis, faster as the end nears.
TEST_F(Stage5BossTest, TheHallBurnsAndBreaksUpWithTheCore)
{
    begin();
    toPhase1();
    auto* background = new stage5::Background;
    stage_->setBackground(background);
    step(30);
    for (const auto& b : background->getBlocks()) {
        ASSERT_FALSE(b->isEmitting());
        ASSERT_EQ(b->getVelocity(), vesk::vector4(0, 0, 0, 0));
    }
    core().setLife(0.0f);
    toDeathFrame(240);
    const auto& blocks = background->getBlocks();
    std::vector<float> halfway;
    for (const auto& b : blocks) {
        EXPECT_TRUE(b->isEmitting());
        const vesk::vector4& p = b->getPosition();
        const vesk::vector4& v = b->getVelocity();
        EXPECT_GT(p.x * v.x + p.z * v.z, 0.0f) << "towards the axis";
        EXPECT_LT(v.y, 0.0f);
        halfway.push_back(std::hypot(v.x, v.z));
    }
    toDeathFrame(Boss::deathEnd - 1);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_GT(std::hypot(blocks[i]->getVelocity().x, blocks[i]->getVelocity().z), halfway[i]);
        EXPECT_GT(blocks[i]->getEmission().x, 0.5f * Boss::hallGlow.x);
    }
}

TEST_F(Stage5BossTest, RunningOutOfTimeEndsTheFightWithABonusOf0)
{
    begin(1, 300);
    expectTimeOut();
    EXPECT_EQ(game_->getScore(), 0.0f);
}

TEST_F(Stage5BossTest, DeathClearsTheFieldGlowsFor480FramesAndBreaksTheCoreWithTheBossImpact)
{
    begin();
    toPhase1();
    step(300);
    ASSERT_GT(countOf<Pendulum>(), 0);
    ASSERT_GT(countOf<MediumBlock>(), 0);
    auto* stray = new LaserBar(vesk::vector4(-100, 100, 0, 1), vesk::vector4(0, 0, 0, 0), boss_->getGroup());
    // A bit on its way would fire into the death: it goes too.
    auto* bit = new RedRayBit(Boss::fanLeft, Boss::fanLeft, &core());
    const int secondsLeft = boss_->getSecondsLeft();
    core().setLife(0.0f);
    toDeathFrame(1);
    EXPECT_EQ(ship()->invincible_, Boss::deathInvincible);
    EXPECT_EQ(game_->getBossTime(), secondsLeft);
    // Made after the boss, they heard the clear-up in its step (and are deleted in the next).
    EXPECT_TRUE(stray->isDestroyed());
    EXPECT_TRUE(bit->isDestroyed());
    step();
    EXPECT_EQ(countOf<Pendulum>(), 0);
    EXPECT_EQ(countOf<MediumBlock>(), 0);
    EXPECT_EQ(countOf<RedRay>(), 0);
    EXPECT_EQ(countOf<Boss::CoreParts>(), static_cast<int>(Boss::partCount));
    const int debris = countOf<Fraction>();
    toDeathFrame(240);
    EXPECT_TRUE(core().isGlowing());
    EXPECT_FLOAT_EQ(core().getGlow().x, Boss::deathGlowRate.x * 240.0f);
    EXPECT_FLOAT_EQ(core().getGlow().y, Boss::deathGlowRate.y * 240.0f);
    toDeathFrame(Boss::deathEnd - 1);
    EXPECT_FALSE(core().isKilled());
    EXPECT_EQ(countOf<BossDestroyImpact>(), 0);
    EXPECT_FALSE(boss_->isKilled());
    Boss::Core* dying = &core();
    const unsigned layers[] = {boss_->getBodyLayer()->getId(), boss_->getRollLayer()->getId(),
                               boss_->getTiltLayer()->getId()};
    step();
    EXPECT_TRUE(boss_->isKilled());
    EXPECT_TRUE(dying->isDestroyed());
    EXPECT_EQ(countOf<BossDestroyImpact>(), 1);
    EXPECT_GT(countOf<Fraction>(), debris);
    step(3);
    EXPECT_EQ(countOf<Boss::Core>(), 0);
    EXPECT_EQ(countOf<Boss::CoreParts>(), 0);
    // The layers went with their last child.
    for (unsigned id : layers) {
        GameObject* layer = game_->findObject(id);
        EXPECT_TRUE(!layer || layer->isKilled()) << id;
    }
}

// The whole fight, its weapons knocked at the core as they come, hashed every 50 frames.
class Stage5BossReplayTest : public Stage5BossTest {
protected:
    std::vector<std::uint64_t> fight(int threads)
    {
        const unsigned firstId = Object::getLastId();
        start(1, 1, threads, 7);
        stage_ = new BossStage;
        boss_ = new Boss(*stage_);
        std::vector<std::uint64_t> hashes;
        for (int i = 0; i < 6000 && !boss_->isKilled(); ++i) {
            const int phase = boss_->getPhaseNumber();
            // Each attack phase is cut short after 600 frames.
            if ((phase == 1 || phase == 3) && boss_->getPhaseFrame() == 600)
                core().setLife(core().getLife() * 0.5f - 1.0f);
            if (phase == 5 && boss_->getPhaseFrame() == 600)
                core().setLife(0.0f);
            if (i % 40 == 0) {
                for (Pendulum* p : allOf<Pendulum>())
                    send().sendAccel(ship(), p, vesk::vector4(12, 0, 0, 0));
                for (LaserBar* b : allOf<LaserBar>())
                    send().sendAccel(ship(), b, vesk::vector4(6, 0, 0, 0));
                for (RedRay* r : allOf<RedRay>())
                    send().sendAccel(ship(), r, vesk::vector4(3, 0, 0, 0));
            }
            step();
            if (game_->getFrame() % 50 == 0)
                hashes.push_back(hashState(*game_, firstId));
        }
        EXPECT_TRUE(boss_->isKilled());
        game_->finish();
        game_.reset();
        return hashes;
    }
};

TEST_F(Stage5BossReplayTest, TheWholeFightComputesTheSameFramesAgainAndWithThreads)
{
    const std::vector<std::uint64_t> first = fight(1);
    ASSERT_GT(first.size(), 60u);
    EXPECT_EQ(fight(1), first);
    EXPECT_EQ(fight(8), first);
}

} // namespace

} // namespace trenzel::test
