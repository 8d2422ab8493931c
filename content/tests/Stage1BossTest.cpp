// Stage 1's boss: the generator cycle and the clock, the open window, the core's damage and
// contact rules, the phases and their parts, the time-out and the boss bonus, the death
// sequence, the HUD colours, and a single-stage game that ends after the stage result.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/Fighter.h"
#include "content/Fraction.h"
#include "content/LargeBlock.h"
#include "content/MediumBlock.h"
#include "content/Shine.h"
#include "content/StageHooks.h"
#include "content/stage1/Boss.h"
#include "content/stage1/BossArm.h"
#include "content/stage1/BossBlade.h"
#include "content/stage1/BossCore.h"
#include "content/stage1/BossGenerator.h"
#include "content/stage1/BossWall.h"
#include "content/stage1/BoundLaser.h"
#include "content/stage1/Stage.h"
#include "content/tests/ContentFixture.h"

namespace trenzel::test {

namespace {

using stage1::Boss;

// Compares all four components, so for a colour the alpha has to match too. The bound is strict,
// and a NaN in either vector makes the result false.
bool near(const vesk::vector4& a, const vesk::vector4& b, float e = 1e-3f)
{
    return std::fabs(a.x - b.x) < e && std::fabs(a.y - b.y) < e && std::fabs(a.z - b.z) < e && std::fabs(a.w - b.w) < e;
}

// Drives one boss by whole frames through its phases. The helpers build on each other: openCore
// runs toOpenTargets and then destroyTargets, so it has to start from a boss fresh out of begin,
// as the step counts are measured from its creation. boss_ is a plain pointer that this class
// never deletes.
class BossTest : public ContentTest {
protected:
    // A shorter timeLimit brings the time-out or a chosen remaining time within reach of a few
    // steps; the phases keep their own frames.
    Boss& begin(int mode = 1, int timeLimit = Boss::timeLimit)
    {
        start(mode);
        boss_ = new Boss(timeLimit);
        return *boss_;
    }
    Boss::Core& core() { return *boss_->getStageCore(); }
    // To the first frame of phase 1, then until both targets have opened.
    void toOpenTargets()
    {
        // An ASSERT that fails in here leaves only this helper, and the calling test runs on after
        // it.
        step(500);
        ASSERT_EQ(boss_->getPhaseNumber(), 1);
        step(180);
        ASSERT_FALSE(boss_->getTarget(0)->isClosed());
        ASSERT_FALSE(boss_->getTarget(1)->isClosed());
    }
    // Only sends the hits. Their effect shows once the game has stepped, and they do nothing to a
    // target that is still closed, so the targets must be open first.
    void destroyTargets()
    {
        for (int i = 0; i < 2; ++i)
            send().sendDamage(ship(), boss_->getTarget(i), 1000.0f, nullptr);
    }
    // Both targets destroyed and the core open.
    void openCore()
    {
        toOpenTargets();
        destroyTargets();
        // Stops at the first open frame, so that callers start near the beginning of the open
        // window. The limit of 5 turns a core that stays shut into a failed assertion instead of
        // an endless loop.
        for (int i = 0; i < 5 && core().isInvincibleMode(); ++i)
            step();
        ASSERT_FALSE(core().isInvincibleMode());
    }
    // Steps until the death phase's frame t has run.
    void toDeathFrame(int t)
    {
        // The phase frame alone is not enough: a fight phase may already be past frame t when the
        // Destroy is sent, so the boss must be dying before its frame counts. Nothing bounds the
        // loop, so a Destroy or a time-out has to be on its way; if frame t has already passed, no
        // step is taken.
        while (!boss_->isDying() || boss_->getPhaseFrame() < t)
            step();
    }

    Boss* boss_ = nullptr;
};

TEST_F(BossTest, TheClockStandsStillWhileTheFirstGeneratorIsClosed)
{
    begin();
    EXPECT_TRUE(boss_->getTarget(0)->isClosed());
    step(500);
    // Phase 1 closes them again for 180 frames, counting the frame that closed them.
    EXPECT_EQ(boss_->getGenerator(0)->getCountdown(), 179);
    // 179 frames are left, so 178 steps leave one. The next step opens both targets without moving
    // the clock, and the step after that takes the first frame off it.
    step(178);
    EXPECT_TRUE(boss_->getTarget(0)->isClosed());
    EXPECT_EQ(boss_->getTimeLeft(), Boss::timeLimit);
    step();
    EXPECT_FALSE(boss_->getTarget(0)->isClosed());
    EXPECT_FALSE(boss_->getTarget(1)->isClosed());
    EXPECT_EQ(boss_->getTimeLeft(), Boss::timeLimit);
    step();
    EXPECT_EQ(boss_->getTimeLeft(), Boss::timeLimit - 1);
    step(99);
    EXPECT_EQ(boss_->getTimeLeft(), Boss::timeLimit - 100);
}

TEST_F(BossTest, AClosedTargetIgnoresHitsAndAnOpenOneBreaks)
{
    begin();
    step(10);
    // Phase 1 has not begun and the target is shut, so even a hit far above its life has to leave
    // it untouched.
    send().sendDamage(ship(), boss_->getTarget(0), 1000.0f, nullptr);
    step(2);
    ASSERT_NE(boss_->getTarget(0), nullptr);
    EXPECT_FLOAT_EQ(boss_->getTarget(0)->getLife(), Boss::GeneratorCollision::life);
    // Brings the total to 682 steps, just past the opening at 680, so the next hit lands on an
    // open target.
    step(670);
    send().sendDamage(ship(), boss_->getTarget(0), 30.0f, nullptr);
    step(2);
    EXPECT_FLOAT_EQ(boss_->getTarget(0)->getLife(), Boss::GeneratorCollision::life - 30.0f);
    send().sendDamage(ship(), boss_->getTarget(0), 1000.0f, nullptr);
    step(2);
    EXPECT_EQ(boss_->getTarget(0), nullptr);
    EXPECT_NE(boss_->getTarget(1), nullptr);
    // One target down leaves the core shut.
    EXPECT_TRUE(core().isInvincibleMode());
}

TEST_F(BossTest, TheCoreStaysOpenExactly1400FramesThenBothTargetsReturnOpen)
{
    begin();
    toOpenTargets();
    destroyTargets();
    int open = 0;
    // Steps before the opening are not counted, and the first shut frame after it ends the loop.
    // The 2000 steps leave room for the whole window, and a window that never closes would show up
    // as a wrong count.
    for (int i = 0; i < 2000; ++i) {
        step();
        if (!core().isInvincibleMode())
            ++open;
        else if (open > 0)
            break;
    }
    EXPECT_EQ(open, Boss::openFrames);
    EXPECT_TRUE(core().isInvincibleMode());
    // The core shuts first; the targets are expected back one frame later, with full life and
    // without a closed spell.
    step();
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(boss_->getTarget(i), nullptr);
        EXPECT_FALSE(boss_->getTarget(i)->isClosed());
        EXPECT_FLOAT_EQ(boss_->getTarget(i)->getLife(), Boss::GeneratorCollision::life);
    }
}

// Who hits the core, and whether it is open.
enum class Hitter { ship, debrisInflictor, blockSender };
// Each hit is sent with 10 damage, so a loss of 15 is the half-again rate and 0 means that the
// shut core ignored it.
struct CoreHit {
    const char* name;
    Hitter hitter;
    bool open;
    float expectedLoss;
};

class CoreDamage : public BossTest, public testing::WithParamInterface<CoreHit> {};

TEST_P(CoreDamage, DebrisAndBlocksHitHalfAgainAsHardOnlyWhileOpen)
{
    const CoreHit& c = GetParam();
    begin();
    if (c.open)
        openCore();
    else
        step(10);
    // Read after the opening steps, so the loss measured below belongs to this one hit.
    const float before = core().getLife();
    switch (c.hitter) {
    case Hitter::ship:
        send().sendDamage(ship(), &core(), 10.0f, nullptr);
        break;
    // Debris is recognised by the inflictor: the ship is the sender, as in the plain case, and
    // only the piece passed along raises the loss from 10 to 15.
    case Hitter::debrisInflictor: {
        auto* piece = new Fraction;
        piece->setPosition(vesk::vector4(-300, 200, 0, 1));
        send().sendDamage(ship(), &core(), 10.0f, piece);
        break;
    }
    // A block is recognised as the sender itself, with no inflictor, which is the other way to
    // reach the higher damage.
    case Hitter::blockSender: {
        auto* block = new MediumBlock;
        block->setPosition(vesk::vector4(-300, 200, 0, 1));
        send().sendDamage(block, &core(), 10.0f, nullptr);
        break;
    }
    }
    step(3);
    EXPECT_FLOAT_EQ(before - core().getLife(), c.expectedLoss);
}

INSTANTIATE_TEST_SUITE_P(Table, CoreDamage,
                         testing::Values(CoreHit{"shipOpen", Hitter::ship, true, 10.0f},
                                         CoreHit{"debrisOpen", Hitter::debrisInflictor, true, 15.0f},
                                         CoreHit{"blockOpen", Hitter::blockSender, true, 15.0f},
                                         CoreHit{"shipClosed", Hitter::ship, false, 0.0f},
                                         CoreHit{"debrisClosed", Hitter::debrisInflictor, false, 0.0f},
                                         CoreHit{"blockClosed", Hitter::blockSender, false, 0.0f}),
                         [](const testing::TestParamInfo<CoreHit>& i) { return std::string(i.param.name); });

// What touches the core or a target, and what the target loses.
enum class Toucher { medium, large, debris };
// targetLoss is compared only when atTarget is set; in the rows for the core it is a filler.
struct Touch {
    const char* name;
    Toucher toucher;
    bool atTarget;
    float targetLoss;
};

class Contacts : public BossTest, public testing::WithParamInterface<Touch> {};

TEST_P(Contacts, BlocksAndDebrisBreakOnTheCoreAndTheTargets)
{
    const Touch& c = GetParam();
    begin();
    toOpenTargets();
    // The object is put right on the part's own position, so they overlap from the first step.
    const vesk::vector4 at = c.atTarget ? boss_->getTarget(0)->getPosition() : core().getPosition();
    GameObject* o = nullptr;
    if (c.toucher == Toucher::debris) {
        auto* piece = new Fraction;
        piece->setPosition(at);
        o = piece;
    } else {
        MediumBlock* block = c.toucher == Toucher::large ? new LargeBlock : new MediumBlock;
        block->setPosition(at);
        o = block;
    }
    // Kept because the object may be gone after the steps, when its pointer must not be read.
    // Either outcome passes: no longer found, or found but marked destroyed.
    const unsigned id = o->getId();
    step(3);
    GameObject* left = game_->findObject(id);
    EXPECT_TRUE(!left || left->isDestroyed()) << "still there";
    if (c.atTarget) {
        // The target has to outlive the contact, as its remaining life is what gives the loss: 8
        // for a medium block, 15 for a large one, none for debris.
        ASSERT_NE(boss_->getTarget(0), nullptr);
        EXPECT_FLOAT_EQ(Boss::GeneratorCollision::life - boss_->getTarget(0)->getLife(), c.targetLoss);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Contacts,
                         testing::Values(Touch{"mediumOnCore", Toucher::medium, false, 0},
                                         Touch{"largeOnCore", Toucher::large, false, 0},
                                         Touch{"debrisOnCore", Toucher::debris, false, 0},
                                         Touch{"mediumOnTarget", Toucher::medium, true, 8},
                                         Touch{"largeOnTarget", Toucher::large, true, 15},
                                         Touch{"debrisOnTarget", Toucher::debris, true, 0}),
                         [](const testing::TestParamInfo<Touch>& i) { return std::string(i.param.name); });

TEST_F(BossTest, Phase2BeginsAt055OfTheCoresLifeWithBladesThenPhase3)
{
    begin();
    step(510);
    // Sets the life directly, since the core is shut here and would ignore damage. One point above
    // the limit must stay in phase 1, and exactly 0.55 of the full life must already start phase
    // 2.
    core().setLife(0.55f * boss_->getMaxLife() + 1.0f);
    step(2);
    EXPECT_EQ(boss_->getPhaseNumber(), 1);
    core().setLife(0.55f * boss_->getMaxLife());
    step();
    EXPECT_EQ(boss_->getPhaseNumber(), 2);
    EXPECT_EQ(boss_->getBlockCount(), 0);
    EXPECT_TRUE(near(boss_->getPartEmission(), vesk::vector4(0.5f, 0.5f, 1.0f, 1.0f)));
    EXPECT_TRUE(core().isInvincibleMode());
    EXPECT_TRUE(boss_->getTarget(0)->isClosed());
    // Counted down once in the frame that closed it.
    EXPECT_EQ(boss_->getGenerator(1)->getCountdown(), 239);

    step();
    const auto& blades = boss_->getBladeGenerators();
    // Blades 0, 2 and 4 hang on arm half 0 and point down; blades 1 and 3 hang on half 1 and point
    // up.
    for (int k = 0; k < 5; ++k) {
        ASSERT_NE(blades[k], nullptr);
        EXPECT_EQ(blades[k]->getParent(), boss_->getArmLayer()->getHalf(k % 2));
        EXPECT_FLOAT_EQ(blades[k]->getDirection().y, k % 2 == 0 ? -1.0f : 1.0f);
        EXPECT_NE(blades[k]->getBlade(), nullptr);
    }
    // Phase 2 lasts 180 frames by the clock alone: its first frame, the step that brought the
    // blades and these 178 are still phase 2, and the next one is phase 3 with the core's life
    // unchanged.
    step(178);
    EXPECT_EQ(boss_->getPhaseNumber(), 2);
    step();
    EXPECT_EQ(boss_->getPhaseNumber(), 3);
    // A new closed spell of 120 frames, already counted down once. Without the restart the 240 of
    // phase 2 would stand at 59 here.
    EXPECT_EQ(boss_->getGenerator(0)->getCountdown(), 119);
    // The arms have closed in towards 190.
    EXPECT_LT(boss_->getOpening(), 200.0f);
}

TEST_F(BossTest, ABladeReturns240FramesAfterItDies)
{
    begin();
    step(510);
    core().setLife(0.5f * boss_->getMaxLife());
    // The first step enters phase 2 and the second brings the blades, so the third leaves them in
    // place.
    step(3);
    Boss::BladeGenerator* generator = boss_->getBladeGenerators()[2];
    ASSERT_NE(generator->getBlade(), nullptr);
    // Held apart from the generator, whose own pointer moves on to the next blade. It is read only
    // up to the step that reports the kill, and the waiting time is counted from that step.
    Boss::Blade* old = generator->getBlade();
    send().sendDamage(ship(), old, 1000.0f, nullptr);
    do
        step();
    while (!old->isKilled());
    int frames = 0;
    do {
        step();
        ++frames;
    } while (!generator->getBlade() && frames < 1000);
    EXPECT_EQ(frames, Boss::BladeGenerator::respawnFrames);
}

TEST_F(BossTest, Phase3SendsAlternateWallsThatBreakPastTheLeftEdgeAndReplaceTheirGuards)
{
    begin();
    step(510);
    core().setLife(0.5f * boss_->getMaxLife());
    while (boss_->getPhaseNumber() != 3)
        step();
    ASSERT_EQ(boss_->getPhaseFrame(), 0);
    std::vector<Boss::Wall*> walls;
    // Adds only walls not seen before, so walls keeps the order in which they appeared and
    // walls[0] stays the first one however the game orders its objects.
    auto collect = [&] {
        for (const auto& e : game_->getObjects())
            if (auto* w = dynamic_cast<Boss::Wall*>(e.second))
                if (std::find(walls.begin(), walls.end(), w) == walls.end())
                    walls.push_back(w);
    };
    // Walls come every 240 frames of phase 3: none after 239 steps, the first at 240 pointing
    // down, the second at 480 pointing up.
    step(239);
    collect();
    EXPECT_TRUE(walls.empty());
    step();
    collect();
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_FLOAT_EQ(walls[0]->getDirection().y, -1.0f);
    step(240);
    collect();
    ASSERT_EQ(walls.size(), 2u);
    EXPECT_FLOAT_EQ(walls[1]->getDirection().y, 1.0f);

    Boss::Wall* wall = walls[0];
    Boss::WallGuard* guard = wall->getGuard();
    send().sendDamage(ship(), guard, 1000.0f, nullptr);
    do
        step();
    while (!guard->isKilled());
    // Counts from the frame of the guard's kill to the frame its wall holds a new one; the limit
    // of 1000 makes a missing guard a wrong count, not a hang.
    int frames = 0;
    do {
        step();
        ++frames;
    } while (!wall->getGuard() && frames < 1000);
    EXPECT_EQ(frames, Boss::Wall::guardFrames);

    const unsigned id = wall->getId();
    float lastX = 0;
    // The wall is looked up by id each time because it can vanish between steps. lastX is the last
    // place it was seen whole, which must lie right of the edge by less than 1 unit.
    for (int i = 0; i < 3000; ++i) {
        GameObject* w = game_->findObject(id);
        if (!w || w->isDestroyed())
            break;
        lastX = w->getPosition().x;
        step();
    }
    // Seen last within one frame's travel before the edge.
    EXPECT_GT(lastX, Boss::Wall::endX);
    EXPECT_LT(lastX, Boss::Wall::endX + 1.0f);
}

TEST_F(BossTest, BoundLasersAlternateGeneratorsAndSkipWhenBothAreDown)
{
    begin();
    step(500);
    auto lasers = [&] { return countOf<Boss::BoundLaser>(); };
    // Shots 0 and 1: the first generator, then the second.
    std::vector<int> sources;
    for (int shot = 0; shot < 2; ++shot) {
        const int before = lasers();
        step(50);
        ASSERT_EQ(lasers(), before + 1);
        // Earlier shots are still flying, so only a laser that has not bounced and is within 10
        // units of a generator counts as new; the nearer generator is its source.
        for (const auto& e : game_->getObjects())
            if (auto* l = dynamic_cast<Boss::BoundLaser*>(e.second); l && l->getReflections() == 0) {
                const float d0 = vesk::length(l->getPosition() - boss_->getGenerator(0)->getPosition());
                const float d1 = vesk::length(l->getPosition() - boss_->getGenerator(1)->getPosition());
                if (std::min(d0, d1) < 10.0f)
                    sources.push_back(d0 < d1 ? 0 : 1);
            }
    }
    EXPECT_EQ(sources, (std::vector<int>{0, 1}));
    // Reaches step 680, where the targets have just opened and can be destroyed. The 20 steps
    // after that end on a shot frame, step 700, so the next 200 hold exactly four shots.
    step(80);
    destroyTargets();
    step(20);
    const int shots = boss_->getShotCount();
    // Ids grow with each new object, so a laser with an id above this one was made after both
    // generators fell. The shots are still counted, four in 200 frames, but must bring no laser.
    const unsigned lastId = Object::getLastId();
    step(200);
    EXPECT_EQ(boss_->getShotCount(), shots + 4);
    for (const auto& e : game_->getObjects())
        if (dynamic_cast<Boss::BoundLaser*>(e.second)) {
            EXPECT_LE(e.first, lastId) << "a shot without a generator";
        }
}

TEST_F(BossTest, TheTimeOutEndsTheFightWithLifeZeroNoScoreAndNoBonus)
{
    // The clock runs from phase 1's frame 180 on.
    begin(1, 300);
    // A marker value: the 0 expected at the end can then only come from the time-out writing it.
    game_->setBossTime(99);
    while (boss_->getTimeLeft() > 1)
        step();
    const float score = game_->getScore();
    EXPECT_FALSE(boss_->isDying());
    // The clock reaches 0 in this step, the boss begins to die in the next, and the boss time and
    // the ship's invincibility are set in the one after.
    step();
    EXPECT_EQ(boss_->getTimeLeft(), 0);
    step();
    EXPECT_TRUE(boss_->isDying());
    EXPECT_FLOAT_EQ(core().getLife(), 0.0f);
    step();
    EXPECT_EQ(game_->getBossTime(), 0);
    EXPECT_EQ(ship()->invincible_, Boss::deathInvincibleFrames);
    EXPECT_FLOAT_EQ(game_->getScore(), score);
}

struct Bonus {
    int timeLeft;
    int bonusBase;
};

class BossBonus : public BossTest, public testing::WithParamInterface<Bonus> {};

TEST_P(BossBonus, TheSecondsLeftRoundUpIntoTheBonusBase)
{
    // Starts the clock 20 frames above the wanted value, so it need not run down from the full
    // limit.
    begin(1, GetParam().timeLeft + 20);
    // The frame that takes the Destroy still counts.
    while (boss_->getTimeLeft() > GetParam().timeLeft + 1)
        step();
    send().sendDestroy(nullptr, boss_, DestroyMessage::NORMAL);
    step();
    ASSERT_EQ(boss_->getTimeLeft(), GetParam().timeLeft);
    toDeathFrame(1);
    EXPECT_EQ(game_->getBossTime(), GetParam().bonusBase);
}

// At 60 frames a second 4000 frames are 66.7 seconds and 3961 are 66.02, both rounded up to 67,
// while 3960 are exactly 66 and stay so.
INSTANTIATE_TEST_SUITE_P(Table, BossBonus, testing::Values(Bonus{4000, 67}, Bonus{3961, 67}, Bonus{3960, 66}));

TEST_F(BossTest, TheDeathSequenceClearsTheFieldBreaksTheArmsAndEndsAt430)
{
    begin();
    step(520);
    auto* fighter = new Fighter;
    fighter->setPosition(vesk::vector4(300, 300, 0, 1));
    // The fighter may be removed by the time it is checked, so it is looked up by id, and both
    // gone and killed are accepted.
    const unsigned fighterId = fighter->getId();
    send().sendDestroy(nullptr, boss_, DestroyMessage::NORMAL);
    toDeathFrame(1);
    EXPECT_FLOAT_EQ(core().getLife(), 0.0f);
    step();
    GameObject* left = game_->findObject(fighterId);
    EXPECT_TRUE(!left || left->isKilled());
    EXPECT_EQ(ship()->invincible_, Boss::deathInvincibleFrames);
    auto liveArms = [&] {
        int n = 0;
        // Counts an arm only if its place is filled and it is not killed; the condition covers
        // both tests before the ?: picks 1 or 0.
        for (auto* a : boss_->getArms())
            n += a && !a->isKilled() ? 1 : 0;
        return n;
    };
    toDeathFrame(10);
    step();
    EXPECT_EQ(countOf<Shine>(), 1);
    // Pairs of death frame and arms left. The six arms break at 250, 300, 340, 370, 390 and 400,
    // the gaps shrinking from 50 to 10; 249 and 299 check the frame just before a break.
    const int armsAt[][2] = {{249, 6}, {250, 5}, {299, 5}, {300, 4}, {340, 3}, {370, 2}, {390, 1}, {400, 0}};
    for (const auto& a : armsAt) {
        toDeathFrame(a[0]);
        EXPECT_EQ(liveArms(), a[1]) << "death frame " << a[0];
    }
    EXPECT_EQ(countOf<Shine>(), 14);
    toDeathFrame(429);
    EXPECT_FALSE(boss_->isKilled());
    step();
    EXPECT_TRUE(boss_->isKilled());
}

TEST_F(BossTest, TheCoreBarIsBlueWhileShutRedOnAHitAndFadesToWhite)
{
    begin();
    step(2);
    EXPECT_TRUE(near(boss_->getCoreBarColour().get(), HudBarColour::shut));
    EXPECT_TRUE(near(boss_->getGeneratorBarColour(0).get(), HudBarColour::shut));
    openCore();
    // Long enough for the bar to settle at its rest colour and well inside the 1400 open frames,
    // so the core is still open for the hit.
    step(200);
    EXPECT_TRUE(near(boss_->getCoreBarColour().get(), HudBarColour::rest, 0.01f));
    send().sendDamage(ship(), &core(), 1.0f, nullptr);
    step(2);
    EXPECT_TRUE(near(boss_->getCoreBarColour().get(), HudBarColour::hit));
    step();
    const vesk::vector4 faded = boss_->getCoreBarColour().get();
    // One frame after the full hit colour, the bar has gone a twentieth of the way back to rest.
    EXPECT_TRUE(near(faded, HudBarColour::hit + (HudBarColour::rest - HudBarColour::hit) * 0.05f));
}

// The participants of a single-stage game, noting the end.
class EndingParticipants : public Participants {
public:
    // Holds the caller's flag by reference, so the flag has to outlive this object.
    explicit EndingParticipants(bool& ended) : Participants(1), ended_(ended) {}
    // Notes the end and then passes every message on, so the game's participants behave as usual.
    void sendMessage(const InputMessage& m) override
    {
        if (m.kind == InputMessage::End)
            ended_ = true;
        Participants::sendMessage(m);
    }
    bool& ended_;
};

// Wraps the normal stage result and reads the score on both sides of the base call, so the
// difference is the bonus alone. The -1 values mean that the result was never shown.
class ResultHooks : public StageHooks {
public:
    IPlayer* createShip(Game&, int, const std::string&, const vesk::Ref<IInput>&) override { return new ChargeShip; }
    void showStageResult(Game& game, int bossTime, int maxCombo, float stageScore) override
    {
        resultFrame_ = game.getFrame();
        bossTime_ = bossTime;
        scoreBefore_ = game.getScore();
        StageHooks::showStageResult(game, bossTime, maxCombo, stageScore);
        scoreAfter_ = game.getScore();
    }
    int resultFrame_ = -1;
    int bossTime_ = -1;
    float scoreBefore_ = -1;
    float scoreAfter_ = -1;
};

TEST_F(BossTest, ASingleStageGameOfStage1EndsAfterTheStageResult)
{
    bool ended = false;
    // Set before the game is built, so that the game runs with the participants that note its end.
    Services::setInputClient(std::make_shared<EndingParticipants>(ended));
    ResultHooks hooks;
    GameSettings settings;
    settings.mode = 1;
    settings.stage = 1;
    settings.seed = 3;
    game_ = std::make_unique<Game>(settings, &hooks);
    ship()->place(vesk::vector4(-1000, -1400, 0, 1));
    StageBase* stage = nullptr;
    for (const auto& e : game_->getObjects())
        if (auto* s = dynamic_cast<stage1::Stage*>(e.second))
            stage = s;
    ASSERT_NE(stage, nullptr);
    // Skips ahead to the scene from which the boss appears within 202 steps, instead of playing
    // the whole stage.
    stage->call("setSceneCount", boost::any(4));
    step(202);
    Boss* boss = nullptr;
    for (const auto& e : game_->getObjects())
        if (auto* b = dynamic_cast<Boss*>(e.second))
            boss = b;
    ASSERT_NE(boss, nullptr);
    while (boss->getTimeLeft() > 3000)
        step();
    // The clock shows 3000 and the frame that takes the Destroy still counts, leaving 2999 frames,
    // which round up to the 50 seconds expected below.
    send().sendDestroy(nullptr, boss, DestroyMessage::NORMAL);
    int frames = 0;
    while (!ended && frames < 3000) {
        step();
        ++frames;
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(hooks.bossTime_, 50);
    ASSERT_GE(hooks.resultFrame_, 0);
    // The result display is a game object of the game, and its bonus (50 seconds × 50 on
    // "normal") is in the score from its frame on, to the end.
    EXPECT_EQ(hooks.scoreAfter_, hooks.scoreBefore_ + 2500.0f);
    EXPECT_EQ(game_->getScore(), hooks.scoreAfter_);
    // The end scene's 700 frames after the boss scene.
    EXPECT_GT(game_->getFrame() - hooks.resultFrame_, 400);
    // The hooks go before the fixture.
    game_.reset();
}

} // namespace

} // namespace trenzel::test
