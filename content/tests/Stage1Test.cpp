// Stage scripting: the scene table and "setSceneCount", the stage generator, stage 1's scenes
// at their frames, the carrier and its hatches, and the boss scene's score lock.

#include <gtest/gtest.h>

#include <vector>

#include "content/Fighter.h"
#include "content/Fraction.h"
#include "content/LargeBlock.h"
#include "content/LargeCarrier.h"
#include "content/MediumBlock.h"
#include "content/Shell.h"
#include "content/StageBase.h"
#include "content/stage1/Fighter_Turn.h"
#include "content/stage1/LongBlock.h"
#include "content/stage1/Scene1.h"
#include "content/stage1/Scene2.h"
#include "content/stage1/Scene3.h"
#include "content/stage1/Stage.h"
#include "player/Blaster.h"
#include "content/tests/ContentFixture.h"
#include "vesk/Random.h"

namespace trenzel::test {

namespace {

// Scenes that end at a fixed frame and note their index.
class TimedScene : public SceneBase {
public:
    TimedScene(StageBase& stage, int index, int length, std::vector<int>& log)
        : SceneBase(stage), index_(index), length_(length), log_(log)
    {
        log_.push_back(index_);
    }

protected:
    void step(int frame) override
    {
        if (frame == length_)
            end();
    }

private:
    int index_;
    int length_;
    std::vector<int>& log_;
};

// The log outlives the stage, which is deleted once its table is exhausted.
class TableStage : public StageBase {
public:
    TableStage(int scenes, std::vector<int>& log) : scenes_(scenes), created_(log) {}
    // Indexes start at 1, and a null past scenes_ ends the table: with 3 scenes, index 4 gives
    // null. With 0 scenes even the first index does.
    SceneBase* createScene(int index) override
    {
        return index <= scenes_ ? new TimedScene(*this, index, 10, created_) : nullptr;
    }
    int scenes_;
    std::vector<int>& created_;
};

// A stage whose one scene is T, to run stage 1's scenes alone.
template <class T>
class OneScene : public StageBase {
public:
    SceneBase* createScene(int index) override
    {
        // After T the table goes on with a scene of 100000 frames. A null here would exhaust the
        // table and delete the stage, while stage_ still points to it and tests still ask it for
        // its scene index.
        if (index != 1)
            return new TimedScene(*this, index, 100000, log_);
        scene_ = new T(*this);
        return scene_;
    }
    T* scene_ = nullptr;
    std::vector<int> log_;
};

class StageTest : public ContentTest {
protected:
    struct Counts {
        int fighters, shells, mediums, larges, longs, carriers;
        bool operator==(const Counts& o) const
        {
            return fighters == o.fighters && shells == o.shells && mediums == o.mediums && larges == o.larges &&
                   longs == o.longs && carriers == o.carriers;
        }
    };
    Counts counts()
    {
        // MediumBlock counts the large ones too.
        return {countOf<Fighter>(),        countOf<Shell>(),
                countOf<MediumBlock>() - countOf<LargeBlock>(), countOf<LargeBlock>(),
                countOf<stage1::LongBlock>(), countOf<LargeCarrier>()};
    }
    Counts added(SceneBase* scene, int frame)
    {
        stepTo(scene, frame);
        const Counts before = counts();
        step();
        const Counts after = counts();
        return {after.fighters - before.fighters, after.shells - before.shells,   after.mediums - before.mediums,
                after.larges - before.larges,       after.longs - before.longs,     after.carriers - before.carriers};
    }
    template <class T>
    T* runScene()
    {
        auto* stage = new OneScene<T>;
        stage_ = stage;
        step();
        EXPECT_NE(stage->scene_, nullptr);
        return stage->scene_;
    }
    StageBase* stage_ = nullptr;
};

TEST_F(StageTest, ScenesRunInOrderAndTheExhaustedTableClearsTheStage)
{
    start();
    std::vector<int> log;
    // Three scenes that end at frame 10 need a little over 30 of the 80 steps. The pointer is not
    // kept, since the stage is deleted on the way.
    new TableStage(3, log);
    step(80);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    // All stages: the game went on to stage 2.
    EXPECT_EQ(game_->getStage(), 2);
}

TEST_F(StageTest, SetSceneCountBeforeTheFirstUpdateStartsThere)
{
    start();
    std::vector<int> log;
    auto* stage = new TableStage(5, log);
    stage->call("setSceneCount", boost::any(4));
    step(60);
    EXPECT_EQ(log, (std::vector<int>{4, 5}));
}

TEST_F(StageTest, SetSceneCountWhileASceneRunsLetsItFinishThenGoesOnAfterIt)
{
    start();
    std::vector<int> log;
    auto* stage = new TableStage(5, log);
    step(3);
    ASSERT_EQ(log, (std::vector<int>{1}));
    // Scene 1 is still short of its frame 10 here. The value acts as the index of the running
    // scene, so 3 makes 4 the next one; sent before the first update, as in the test above, the
    // value is itself the first index created.
    stage->call("setSceneCount", boost::any(3));
    step(60);
    EXPECT_EQ(log, (std::vector<int>{1, 4, 5}));
}

TEST_F(StageTest, EveryStageDrawsFromAGeneratorSeededWithOne)
{
    start();
    vesk::Random reference(1);
    const float expected = static_cast<float>(reference.nextReal());
    std::vector<int> log;
    auto* a = new TableStage(0, log);
    EXPECT_EQ(a->random(), expected);
    auto* b = new TableStage(0, log);
    EXPECT_EQ(b->random(), expected);
}

TEST_F(StageTest, Scene1SpawnsItsWavesAtTheirFrames)
{
    start();
    auto* scene = runScene<stage1::Scene1>();
    struct Case {
        int frame;
        Counts added;
    };
    const Case cases[] = {
        {120, {10, 0, 0, 0, 0, 0}},  {180, {0, 0, 1, 0, 0, 0}},  {660, {10, 0, 0, 0, 0, 0}},
        {1200, {12, 2, 2, 1, 0, 0}}, {1860, {12, 2, 2, 1, 0, 0}}, {2520, {13, 0, 12, 0, 0, 0}},
        {2820, {0, 3, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Counts got = added(scene, c.frame);
        EXPECT_EQ(got, c.added) << "frame " << c.frame << ": fighters " << got.fighters << " shells " << got.shells
                                << " mediums " << got.mediums << " larges " << got.larges;
    }
    stepTo(scene, stage1::Scene1::lastFrame);
    step(3);
    EXPECT_EQ(stage_->getSceneIndex(), 2);
}

TEST_F(StageTest, Scene1FirstBlockTakesYThenXFromTheStageGenerator)
{
    start();
    vesk::Random reference(1);
    // Maps a draw between 0 and 1 onto -1 to 1: 0.75 becomes 2 * 0.25 = 0.5, which stands for y =
    // 125, or for x = 600 on the other axis. The two draws come from one sequence, so ry has to be
    // taken before rx.
    const float ry = 2.0f * (static_cast<float>(reference.nextReal()) - 0.5f);
    const float rx = 2.0f * (static_cast<float>(reference.nextReal()) - 0.5f);
    runScene<stage1::Scene1>();
    step();
    MediumBlock* block = nullptr;
    for (const auto& e : game_->getObjects())
        if (auto* b = dynamic_cast<MediumBlock*>(e.second))
            block = b;
    ASSERT_NE(block, nullptr);
    // It has drifted since by its own motion only (no velocity): the position is the spawn.
    EXPECT_FLOAT_EQ(block->getPosition().x, 550 + 100 * rx);
    EXPECT_FLOAT_EQ(block->getPosition().y, 250 * ry);
}

TEST_F(StageTest, Scene2BringsShellsWithTheThirdFifthAndSeventhLongBlock)
{
    start();
    auto* scene = runScene<stage1::Scene2>();
    // Frame 0 has run: the first long block with the first medium block.
    EXPECT_EQ(counts().longs, 1);
    EXPECT_EQ(counts().mediums, 1);
    EXPECT_EQ(added(scene, 70).mediums, 1);
    // Indexed by the number of the long block, where block n is due at frame 270 * (n - 1): block
    // 3 at frame 540 brings one shell, block 7 at frame 1620 brings four. The loop starts at 2
    // because block 1 came with frame 0.
    const int shellsWith[8] = {0, 0, 0, 1, 0, 2, 0, 4};
    for (int n = 2; n <= 7; ++n) {
        const Counts got = added(scene, 270 * (n - 1));
        EXPECT_EQ(got.longs, 1) << n;
        EXPECT_EQ(got.shells, shellsWith[n]) << n;
    }
    EXPECT_EQ(added(scene, 2380).mediums, 1);
    // 2430 is 270 * 9 and 2450 is 70 * 35, so both frames would fit the earlier rhythms; the zeros
    // show that spawning has stopped.
    EXPECT_EQ(added(scene, 2430).longs, 0);
    EXPECT_EQ(added(scene, 2450).mediums, 0);
}

TEST_F(StageTest, Scene3SendsCarrierFourAtItsDeadlineWhileTheFirstTwoLive)
{
    start();
    auto* scene = runScene<stage1::Scene3>();
    stepTo(scene, 2400);
    EXPECT_FALSE(scene->wasSpawned(4));
    // Carrier 1 is still there, so the step that follows sends carrier 4 because of the deadline
    // and not because the first two are gone.
    ASSERT_NE(scene->getCarrier(1), nullptr);
    step();
    EXPECT_TRUE(scene->wasSpawned(4));
    EXPECT_FALSE(scene->wasSpawned(5));
}

TEST_F(StageTest, Scene3SendsCarrierFourOnceCarriersOneAndTwoAreGone)
{
    start();
    auto* scene = runScene<stage1::Scene3>();
    // Frame 1300 is far short of the deadline at 2400, so a carrier 4 that appears before frame
    // 1310 can only come from the two losses.
    stepTo(scene, 1300);
    for (int n = 1; n <= 2; ++n)
        send().sendDestroy(nullptr, scene->getCarrier(n), DestroyMessage::QUIET);
    step(3);
    EXPECT_TRUE(scene->wasSpawned(4));
    EXPECT_LT(scene->getFrame(), 1310);
}

TEST_F(StageTest, TheCarrierIsInvincibleUntilItsLastHatchIsGone)
{
    start();
    auto* carrier = new LargeCarrier;
    carrier->setPosition(vesk::vector4(300, 0, 0, 1));
    step();
    // The same hit of 10 is sent twice: with the hatches in place life stays at 70, without them
    // it drops to 60. Messages need a step to take effect, hence one before each check.
    send().sendDamage(nullptr, carrier, 10, nullptr);
    step();
    EXPECT_FLOAT_EQ(carrier->getLife(), 70);
    for (int i = 0; i < LargeCarrier::hatchCount; ++i)
        send().sendDestroy(nullptr, carrier->getHatch(i), DestroyMessage::QUIET);
    step(2);
    EXPECT_FALSE(carrier->isInvincibleMode());
    send().sendDamage(nullptr, carrier, 10, nullptr);
    step();
    EXPECT_FLOAT_EQ(carrier->getLife(), 60);
}

TEST_F(StageTest, TheHatchOpensReleasesAndClosesOnItsCycle)
{
    start();
    auto* carrier = new LargeCarrier;
    carrier->setPosition(vesk::vector4(300, 0, 0, 1));
    LargeHatch* hatch = carrier->getHatch(0);
    hatch->setControler(new Hatch_GenRushFighter(300, 50));
    // The hatch's frame k: opens at 300, releases at 350, closes at 411, releases again at 651.
    int fighters = 0;
    std::vector<int> releases;
    int opened = -1, closed = -1;
    for (int k = 1; k <= 651; ++k) {
        const bool wasOpen = hatch->isOpen();
        step();
        const int now = countOf<Fighter>();
        // A rise in the count marks a release. The count is stored when it falls too, so a fighter
        // that has gone cannot hide the next release.
        if (now > fighters)
            releases.push_back(k);
        fighters = now;
        if (!wasOpen && hatch->isOpen() && opened < 0)
            opened = k;
        if (wasOpen && !hatch->isOpen() && closed < 0)
            closed = k;
    }
    ASSERT_EQ(releases.size(), 2u);
    // Only distances are compared, so it does not matter where k starts relative to the hatch's
    // own frame: 350 - 300 = 50, 411 - 350 = 61 and 651 - 350 = 301.
    EXPECT_EQ(opened + 50, releases[0]);
    EXPECT_EQ(closed, releases[0] + 61);
    EXPECT_EQ(releases[1], releases[0] + 301);
}

// The shell's three shots are real blasters, made by the shell itself at frames 280, 360 and 440
// from 15 units ahead of it, along its direction and owned by it.
TEST_F(StageTest, AShellFiresItsThreeBlastersWhileOpen)
{
    start();
    auto* shell = new Shell;
    shell->setPosition(vesk::vector4(400, 60, 0, 1));
    shell->setDirection(vesk::vector4(-1, 0, 0, 0));
    shell->setControler(new Shell_Blaster(3));
    std::vector<int> shots;
    for (int k = 1; k <= 600; ++k) {
        step();
        const vesk::vector4 at = shell->getPosition();
        const vesk::vector4 d = shell->getDirection();
        for (const auto& e : game_->getObjects()) {
            auto* b = dynamic_cast<Blaster*>(e.second);
            if (!b || b->getFrame() != 1)
                continue;
            shots.push_back(k);
            EXPECT_EQ(b->getOwner(), shell);
            EXPECT_FLOAT_EQ(b->getDirection().x, d.x);
            EXPECT_FLOAT_EQ(b->getDirection().y, d.y);
            // Made 15 ahead of the moved shell, then flown one frame at 0.02.
            EXPECT_NEAR(b->getPosition().x, at.x + d.x * (15 + 0.02f), 1e-3f) << k;
            EXPECT_NEAR(b->getPosition().y, at.y + d.y * (15 + 0.02f), 1e-3f) << k;
        }
    }
    EXPECT_EQ(shots, (std::vector<int>{280, 360, 440}));
    // Its own shots leave it whole.
    ASSERT_NE(shell->getHalf(0), nullptr);
    EXPECT_FLOAT_EQ(shell->getHalf(0)->getLife(), 12);
    EXPECT_FLOAT_EQ(shell->getLife(), 5);
}

TEST_F(StageTest, TheBossSceneLocksTheScoreFromTheBossToItsDeath)
{
    start();
    auto* stage = new stage1::Stage;
    stage->call("setSceneCount", boost::any(4));
    step();
    SceneBase* scene = stage->getScene();
    stepTo(scene, 200);
    EXPECT_FALSE(game_->isScoreLocked());
    step();
    EXPECT_TRUE(game_->isScoreLocked());
    auto* boss = static_cast<trenzel::SceneBoss*>(scene)->getBoss();
    ASSERT_NE(boss, nullptr);
    step(100);
    EXPECT_TRUE(game_->isScoreLocked());
    EXPECT_FALSE(scene->isKilled());
    send().sendDestroy(nullptr, boss, DestroyMessage::QUIET);
    // Through the boss's death sequence: debris destroyed meanwhile scores nothing.
    step(300);
    EXPECT_TRUE(game_->isScoreLocked());
    const float score = game_->getScore();
    auto* piece = new Fraction;
    piece->setPosition(vesk::vector4(0, 0, 0, 1));
    // The ship is the sender and the mode is NORMAL, so the unchanged score is owed to the lock
    // and not to a quiet removal.
    send().sendDestroy(ship(), piece, DestroyMessage::NORMAL);
    step();
    EXPECT_FLOAT_EQ(game_->getScore(), score);
    while (!boss->isKilled())
        step();
    step(2);
    EXPECT_FALSE(game_->isScoreLocked());
    // The end scene runs now.
    EXPECT_EQ(stage->getSceneIndex(), 5);
}

TEST_F(StageTest, PathFightersFlyTheirWholePathMirroredAndDieAtItsEnd)
{
    start();
    struct Case {
        bool cross, mirrorX, mirrorY;
        float dx, dy;
    };
    const Case cases[] = {
        {false, false, false, 0, -240}, {false, false, true, 0, 240}, {true, false, false, -1000, -240},
        {true, true, true, 1000, 240},
    };
    for (const Case& c : cases) {
        auto* f = new Fighter;
        f->setPosition(vesk::vector4(300, 0, 0, 1));
        f->setDirection(vesk::vector4(-1, 0, 0, 0));
        if (c.cross)
            f->setControler(new stage1::Fighter_Cross(5.0f, c.mirrorX, c.mirrorY));
        else
            f->setControler(new stage1::Fighter_Turn(5.0f, c.mirrorX, c.mirrorY));
        float lastX = 0, lastY = 0;
        int frames = 0;
        while (!f->isKilled() && frames < 1000) {
            lastX = f->getRelativePosition().x;
            lastY = f->getRelativePosition().y;
            step();
            ++frames;
        }
        EXPECT_TRUE(f->isKilled()) << c.cross;
        EXPECT_NEAR(lastX, 300 + c.dx, 0.01f) << c.cross << c.mirrorX << c.mirrorY;
        EXPECT_NEAR(lastY, c.dy, 0.01f) << c.cross << c.mirrorX << c.mirrorY;
        step(2);
    }
}

TEST(FighterPathTest, SegmentsMeetTheirPointsAndTheUTurnReachesItsFarthestLeft)
{
    // Parameters outside the path hold its ends: -1 gives the starting x of 0, and 9 the final y
    // of -240. At 1.5 the weights give -125 - 310 - 155 = -590, not yet the -620 reached at 2.
    const FighterPath& turn = stage1::Fighter_Turn::path();
    EXPECT_FLOAT_EQ(turn.at(-1).x, 0);
    EXPECT_FLOAT_EQ(turn.at(1).x, -500);
    EXPECT_FLOAT_EQ(turn.at(2).y, -120);
    EXPECT_FLOAT_EQ(turn.at(2).x, -620);
    EXPECT_FLOAT_EQ(turn.at(9).y, -240);
    // Halfway along the quadratic into the turn: 1/4 start, 1/2 control, 1/4 end.
    EXPECT_FLOAT_EQ(turn.at(1.5f).x, 0.25f * -500 + 0.5f * -620 + 0.25f * -620);
}

// A path controller advances by distance over the segment's measured length: on a straight every
// frame flies exactly the speed; in a bend, where the curve's own pace varies, the frames spent
// on the segment fly its length, so the pace over the segment is the speed.
TEST(FighterPathTest, AFrameFliesTheSpeedOnStraightsAndInBendsOnAverage)
{
    struct Case {
        const char* name;
        const FighterPath& path;
        int segment;
        bool straight;
        float speed;
    };
    const Case cases[] = {
        {"turn, first straight", stage1::Fighter_Turn::path(), 0, true, 1.6f},
        {"turn, into the bend", stage1::Fighter_Turn::path(), 1, false, 1.6f},
        {"turn, out of the bend", stage1::Fighter_Turn::path(), 2, false, 3.0f},
        {"turn, back", stage1::Fighter_Turn::path(), 3, true, 3.0f},
        {"cross, S-bend", stage1::Fighter_Cross::path(), 1, false, 2.0f},
        {"cross, last straight", stage1::Fighter_Cross::path(), 2, true, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float length = c.path.getSegmentLength(c.segment);
        float s = static_cast<float>(c.segment);
        float flown = 0;
        int frames = 0;
        while (static_cast<int>(s) == c.segment) {
            const float next = c.path.advance(s, c.speed);
            const float d = vesk::length(c.path.at(next) - c.path.at(s));
            // The last frame of a segment ends on the next one's pace: count it to the segment's end.
            if (static_cast<int>(next) == c.segment) {
                if (c.straight) {
                    EXPECT_NEAR(d, c.speed, c.speed * 1e-3f) << "frame " << frames;
                }
                flown += d;
                ++frames;
            } else {
                flown += vesk::length(c.path.at(static_cast<float>(c.segment + 1)) - c.path.at(s));
            }
            s = next;
        }
        EXPECT_NEAR(static_cast<float>(frames) * c.speed, length, c.speed);
        EXPECT_NEAR(flown, length, length * 1e-3f);
    }
    // The chords measure the bends: a quarter of the U-turn is longer than its 120-unit chord and
    // shorter than the two legs of its control.
    const float bend = stage1::Fighter_Turn::path().getSegmentLength(1);
    EXPECT_GT(bend, 120 * 1.41421f);
    EXPECT_LT(bend, 240.0f);
    // Past the last segment s stays, which is where the controller kills its fighter.
    const FighterPath& cross = stage1::Fighter_Cross::path();
    const float end = cross.getLastIndex() + 0.25f;
    EXPECT_EQ(cross.advance(end, 5.0f), end);
}

} // namespace

} // namespace trenzel::test
