// Stage 2's scripting: scrollers that overlap, the falling-block rule's draws, scenes that follow
// the scroll, the nests and gates that ride with it, Scene1 at its frames, and the stage's table
// from its first scene to the cleared flag and the next stage.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "content/Fighter.h"
#include "content/HeavyFighter.h"
#include "content/HeavyFighterControlers.h"
#include "content/LargeBlock.h"
#include "content/MediumBlock.h"
#include "content/Mine.h"
#include "content/Shell.h"
#include "content/StageBase.h"
#include "content/StageHooks.h"
#include "content/stage2/Scene1.h"
#include "content/stage2/Scene2.h"
#include "content/stage2/Scroller.h"
#include "content/stage2/Stage.h"
#include "content/stage3/Stage.h"
#include "content/stage4/Stage.h"
#include "content/stage5/Stage.h"
#include "content/stage4/Stage.h"
#include "content/stage5/Stage.h"
#include "content/tests/ContentFixture.h"
#include "content/tests/StageTableFixture.h"
#include "config/ClearFlag.h"
#include "vesk/Random.h"
#include "world/Layer.h"

namespace trenzel::test {

namespace {

// A scene that does nothing of its own, for the spawn operations.
class IdleScene : public stage2::Scene {
public:
    explicit IdleScene(StageBase& stage) : Scene(stage) {}

protected:
    void step(int) override {}
};

// A stage whose one scene is T; after it nothing more happens.
template <class T>
class OneScene : public StageBase {
public:
    SceneBase* createScene(int index) override
    {
        if (index != 1)
            return new IdleScene(*this);
        scene_ = new T(*this);
        return scene_;
    }
    T* scene_ = nullptr;
};

// Notes the frames on which its thresholds are reached.
class TravelScene : public HaveTravel<stage2::Scene> {
public:
    explicit TravelScene(StageBase& stage) : HaveTravel(stage) {}
    std::vector<int> at100, at250;

protected:
    void script(int frame) override
    {
        if (reached(100))
            at100.push_back(frame);
        if (reached(250))
            at250.push_back(frame);
    }
};

class Stage2Test : public ContentTest {
protected:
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

float signedDraw(vesk::Random& r) { return 2.0f * (static_cast<float>(r.nextReal()) - 0.5f); }
float draw(vesk::Random& r) { return static_cast<float>(r.nextReal()); }

TEST_F(Stage2Test, OverlappingScrollersAddAndEachTakesBackExactlyItsShare)
{
    start();
    setScrollVelocity(vesk::vector4(0, 0, 0, 0));
    // Older than both scrollers, it moves with every frame of both.
    auto* layer = new ScrolledLayer;
    step();
    new stage2::Scroller(vesk::vector4(600, 0, 0, 0), 600); // −1 a frame
    EXPECT_FLOAT_EQ(getScrollVelocity().x, -1.0f);
    step(100);
    new stage2::Scroller(vesk::vector4(150, 60, 0, 0), 300); // −0.5, −0.2 a frame
    EXPECT_FLOAT_EQ(getScrollVelocity().x, -1.5f);
    EXPECT_FLOAT_EQ(getScrollVelocity().y, -0.2f);
    step(299);
    EXPECT_FLOAT_EQ(getScrollVelocity().x, -1.5f);
    step();
    // The second is over: the first's share alone.
    EXPECT_EQ(getScrollVelocity().x, -1.0f);
    EXPECT_EQ(getScrollVelocity().y, 0.0f);
    step(199);
    EXPECT_EQ(getScrollVelocity().x, -1.0f);
    step();
    EXPECT_EQ(getScrollVelocity().x, 0.0f);
    step(5);
    EXPECT_EQ(countOf<stage2::Scroller>(), 0);
    // Each moved the world by its vector.
    EXPECT_FLOAT_EQ(layer->getPosition().x, -750.0f);
    EXPECT_NEAR(layer->getPosition().y, -60.0f, 1e-3f);
}

// Each block: the drift draw, then u, v, w for the axis (2w − 1, 2v − 1, 2u − 1), from the
// stage's generator; the game's generator is not the one.
TEST_F(Stage2Test, FallingBlocksTakeDriftThenAxisFromTheStageGenerator)
{
    start();
    auto* stage = new OneScene<IdleScene>;
    step();
    ASSERT_NE(stage->scene_, nullptr);
    vesk::Random reference(1);
    struct Case {
        bool large;
        float x, y;
    };
    const Case cases[] = {{false, 80, 330}, {true, -120, 300}, {false, 400, 340}};
    for (const Case& c : cases) {
        const float drift = draw(reference);
        const float u = draw(reference);
        const float v = draw(reference);
        const float w = draw(reference);
        MediumBlock* b = c.large ? stage->scene_->spawnLargeBlock(c.x, c.y) : stage->scene_->spawnMediumBlock(c.x, c.y);
        EXPECT_EQ(b->getVelocity().x, 2 * drift - 1);
        EXPECT_EQ(b->getVelocity().y, -1.0f);
        EXPECT_EQ(b->getAcceleration().y, -0.02f);
        const vesk::vector4 axis = vesk::normalise(vesk::vector4(2 * w - 1, 2 * v - 1, 2 * u - 1, 0));
        EXPECT_FLOAT_EQ(b->getAxis().x, axis.x);
        EXPECT_FLOAT_EQ(b->getAxis().y, axis.y);
        EXPECT_FLOAT_EQ(b->getAxis().z, axis.z);
        EXPECT_EQ(b->getBound().minimum().y, -500.0f);
        EXPECT_EQ(b->getBound().maximum().y, 1000.0f);
        EXPECT_EQ(b->getBound().maximum().z, 200.0f);
        EXPECT_EQ(b->getBound().minimum().x, -1000.0f);
        EXPECT_EQ(b->getPosition().x, c.x);
        EXPECT_EQ(b->getPosition().y, c.y);
    }
    // They fall through the field and leave it below −500.
    std::vector<unsigned> blocks;
    for (const auto& e : game_->getObjects())
        if (dynamic_cast<MediumBlock*>(e.second))
            blocks.push_back(e.first);
    step(200);
    for (unsigned id : blocks) {
        auto* b = dynamic_cast<MediumBlock*>(game_->findObject(id));
        ASSERT_NE(b, nullptr);
        EXPECT_LT(b->getPosition().y, 250.0f);
    }
    // The large block's stronger damping holds it to about half the speed.
    step(2000);
    for (unsigned id : blocks)
        EXPECT_EQ(game_->findObject(id), nullptr);
}

TEST_F(Stage2Test, ThresholdsOfTravelTriggerOnceWhenTheScrollReachesThem)
{
    start();
    setScrollVelocity(vesk::vector4(0, 0, 0, 0));
    auto* scene = runScene<TravelScene>();
    // A still world: nothing, however long.
    step(300);
    EXPECT_TRUE(scene->at100.empty());
    const int started = scene->getFrame();
    setScrollVelocity(vesk::vector4(-2, 0, 0, 0));
    stepTo(scene, started + 60);
    // 2 a frame: the 50th frame of the scroll reaches 100.
    ASSERT_EQ(scene->at100.size(), 1u);
    EXPECT_EQ(scene->at100[0], started + 49);
    EXPECT_FLOAT_EQ(scene->getAdvance(), 120.0f);
    // Back over the threshold and forward again: it is not reached a second time.
    setScrollVelocity(vesk::vector4(3, 0, 0, 0));
    step(20);
    EXPECT_LT(scene->getAdvance(), 100.0f);
    setScrollVelocity(vesk::vector4(-3, 0, 0, 0));
    stepTo(scene, scene->getFrame() + 70);
    EXPECT_EQ(scene->at100.size(), 1u);
    EXPECT_EQ(scene->at250.size(), 1u);
    setScrollVelocity(vesk::vector4(0, 0, 0, 0));
}

// A nest rides in with the world and opens only once it is within reach (x below 440, just
// beyond the right edge), then releases its mines at its period and ends when spent.
TEST_F(Stage2Test, ANestRidesWithTheScrollAndOpensOnTheScreen)
{
    start();
    setScrollVelocity(vesk::vector4(-2, 0, 0, 0));
    auto* nest = new stage2::Scene2::Action1(560, 100, stage2::Scene2::Action1::GRAVITY, 3, 40);
    const unsigned id = nest->getId();
    step(40);
    // Still out of reach: nothing yet.
    EXPECT_NEAR(nest->getPosition().x, 480, 0.01f);
    EXPECT_EQ(countOf<GravityMine>(), 0);
    setScrollVelocity(vesk::vector4(-1, 0, 0, 0));
    std::vector<int> releases;
    for (int k = 1; k <= 200; ++k) {
        const int before = countOf<GravityMine>();
        step();
        if (countOf<GravityMine>() > before)
            releases.push_back(k);
    }
    // Within reach from x = 439, the 41st frame; then every 40 frames.
    EXPECT_EQ(releases, (std::vector<int>{41, 81, 121}));
    EXPECT_EQ(game_->findObject(id), nullptr);
    setScrollVelocity(vesk::vector4(0, 0, 0, 0));
}

TEST_F(Stage2Test, AGateFansItsFightersOutToTheLeftUntilItsVolleysAreSpent)
{
    start();
    setScrollVelocity(vesk::vector4(-1, 0, 0, 0));
    auto* gate = new stage2::Scene2::Action2(480, -100, 3, 2, 100);
    const unsigned id = gate->getId();
    int frames = 0;
    while (countOf<Fighter>() == 0 && frames < 100) {
        step();
        ++frames;
    }
    EXPECT_EQ(frames, 41);
    std::vector<float> ys;
    for (const auto& e : game_->getObjects())
        if (auto* f = dynamic_cast<Fighter*>(e.second)) {
            ys.push_back(f->getDirection().y);
            EXPECT_LT(f->getDirection().x, -0.85f);
        }
    std::sort(ys.begin(), ys.end());
    const float side = std::sin(30 * 3.14159265f / 180);
    ASSERT_EQ(ys.size(), 3u);
    EXPECT_NEAR(ys[0], -side, 1e-4f);
    EXPECT_NEAR(ys[1], 0, 2e-3f);
    EXPECT_NEAR(ys[2], side, 1e-4f);
    step(100);
    EXPECT_EQ(countOf<Fighter>(), 6);
    step(2);
    EXPECT_EQ(game_->findObject(id), nullptr);
    setScrollVelocity(vesk::vector4(0, 0, 0, 0));
}

// Each fighter dashes 150 to the right and then turns where it stands: 60 frames after its
// spawn it is at x = −250 on its line.
TEST_F(Stage2Test, Scene1BringsItsFightersFromTheLeftAtTheirFramesAndPlaces)
{
    start();
    // Far to the right: the first fighters turn and leave along their lines, not across the others'.
    ship()->place(vesk::vector4(1200, 0, 0, 1));
    auto* scene = runScene<stage2::Scene1>();
    struct Case {
        int frame;
        float y;
    };
    const Case cases[] = {{120, 80}, {150, 160}, {180, 240}, {240, -80}, {270, -160}, {300, -240}};
    struct Seen {
        unsigned id;
        float y;
        int spawned;
    };
    std::vector<Seen> seen;
    int checked = 0;
    for (int frame = scene->getFrame(); frame < 380; ++frame) {
        const std::vector<Fighter*> made = madeByNextStep<Fighter>();
        bool expected = false;
        for (const Case& c : cases)
            expected = expected || c.frame == frame;
        ASSERT_EQ(made.size(), expected ? 1u : 0u) << frame;
        for (Fighter* f : made) {
            // (1, 0, 0), nudged off the axis by the direction's own rule.
            EXPECT_NEAR(f->getDirection().x, 1.0f, 1e-5f);
            EXPECT_NEAR(f->getDirection().y, 0.0f, 2e-3f);
            seen.push_back({f->getId(), cases[seen.size()].y, frame});
        }
        for (const Seen& s : seen)
            if (frame == s.spawned + 60) {
                auto* f = dynamic_cast<Fighter*>(game_->findObject(s.id));
                ASSERT_NE(f, nullptr);
                EXPECT_NEAR(f->getPosition().x, -250.0f, 0.01f) << s.spawned;
                EXPECT_NEAR(f->getPosition().y, s.y, 0.2f) << s.spawned;
                ++checked;
            }
    }
    EXPECT_EQ(checked, 6);
}

// Made by the scene's update, so the step may have moved them by their first frame already.
TEST_F(Stage2Test, Scene1BringsTheHeavyFighterAndTheMissileShellsFromTheLeft)
{
    start();
    auto* scene = runScene<stage2::Scene1>();
    struct Case {
        int frame;
        bool heavy;
        float x, y;
    };
    const Case cases[] = {
        {360, true, -600, 0}, {600, false, -500, 160}, {600, false, -500, -160},
        {650, false, -450, 260}, {650, false, -450, -260},
    };
    std::size_t next = 0;
    for (int frame = scene->getFrame(); frame <= 700; ++frame) {
        const std::set<unsigned> before = ids();
        step();
        std::vector<GameObject*> made;
        for (const auto& e : game_->getObjects())
            if (!before.count(e.first) && (dynamic_cast<HeavyFighter*>(e.second) || dynamic_cast<Shell*>(e.second)))
                made.push_back(e.second);
        for (GameObject* o : made) {
            ASSERT_LT(next, std::size(cases)) << frame;
            const Case& c = cases[next++];
            EXPECT_EQ(frame, c.frame);
            EXPECT_NEAR(o->getPosition().x, c.x, 6.0f) << frame;
            EXPECT_NEAR(o->getPosition().y, c.y, 0.1f) << frame;
            if (c.heavy) {
                auto* h = dynamic_cast<HeavyFighter*>(o);
                ASSERT_NE(h, nullptr) << frame;
                EXPECT_GT(h->getDirection().x, 0.999f);
                EXPECT_NE(dynamic_cast<HeavyFighter_Missiles*>(h->getControler()), nullptr);
            } else {
                auto* sh = dynamic_cast<Shell*>(o);
                ASSERT_NE(sh, nullptr) << frame;
                EXPECT_GT(sh->getDirection().x, 0.999f);
                EXPECT_NE(dynamic_cast<Shell_BurstMissile*>(sh->getControler()), nullptr);
            }
        }
    }
    EXPECT_EQ(next, std::size(cases));
}

// Every 90 frames a block at (80 + 150 r′, 320 + 30 r): r first, then r′, then the block's four.
TEST_F(Stage2Test, Scene1DropsABlockEveryNinetyFramesFromTheStageGenerator)
{
    start();
    auto* stage = new OneScene<stage2::Scene1>;
    vesk::Random reference(1);
    std::vector<vesk::vector4> expected;
    for (int i = 0; i < 3; ++i) {
        const float r = signedDraw(reference);
        const float r2 = signedDraw(reference);
        const float drift = draw(reference);
        for (int k = 0; k < 3; ++k)
            draw(reference);
        expected.emplace_back(80 + 150 * r2, 320 + 30 * r, 2 * drift - 1, 0);
    }
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            stepTo(stage->scene_, 90 * i);
        const std::vector<MediumBlock*> made = madeByNextStep<MediumBlock>();
        ASSERT_EQ(made.size(), 1u) << i;
        // At its spawn, or one frame of its own fall on if the step has updated it already.
        MediumBlock* b = made[0];
        const float vx = expected[i].z;
        EXPECT_NEAR(b->getVelocity().x, vx, std::fabs(vx) * 0.021f) << i;
        EXPECT_NEAR(b->getPosition().x, expected[i].x, std::fabs(vx) + 1e-3f) << i;
        EXPECT_LE(b->getPosition().y, expected[i].y + 1e-3f) << i;
        EXPECT_GE(b->getPosition().y, expected[i].y - 1.03f) << i;
    }
    // Nothing between.
    stepTo(stage->scene_, 200);
    EXPECT_TRUE(madeByNextStep<MediumBlock>().empty());
    stepTo(stage->scene_, stage2::Scene1::lastFrame);
    step(3);
    EXPECT_EQ(stage->getSceneIndex(), 2);
}

// The scene's scroll track: the world starts still, moves only in its surges, stands still
// between them, is back to still at the end (every scroller took back its share) and has been
// carried the planned way; the scene ends at its last frame.
TEST_F(Stage2Test, Scene2MovesTheWorldInSurgesAndLeavesItStill)
{
    start();
    setScrollVelocity(vesk::vector4(0, 0, 0, 0));
    auto* scene = runScene<stage2::Scene2>();
    struct Still {
        int from, to;
    };
    // Between surges, after the last scroller of each is done.
    const Still stills[] = {{700, 2100}, {3100, 4800}, {5860, 6900}, {7150, 7500}, {8110, 8400}, {9400, 9720}};
    const int surges[] = {300, 2600, 5300, 7000, 7600, 8900};
    std::size_t still = 0;
    while (scene->getFrame() < stage2::Scene2::lastFrame) {
        const int frame = scene->getFrame();
        step();
        const vesk::vector4 v = getScrollVelocity();
        while (still < std::size(stills) && frame >= stills[still].to)
            ++still;
        if (still < std::size(stills) && frame >= stills[still].from)
            EXPECT_NEAR(vesk::length(v), 0.0f, 1e-5f) << frame;
        for (int f : surges)
            if (frame == f)
                EXPECT_GT(vesk::length(v), 0.3f) << frame;
    }
    EXPECT_NEAR(scene->getAdvance(), 800 + 1200 + 2400 - 300 + 1400, 1.0f);
    EXPECT_NEAR(scene->getTravel().y, 0.0f, 0.01f);
    step(2);
    EXPECT_EQ(stage_->getSceneIndex(), 2);
    EXPECT_EQ(countOf<stage2::Scroller>(), 0);
    // No nest or gate is left to open on the boss.
    EXPECT_EQ(countOf<stage2::Scene2::Action1>() + countOf<stage2::Scene2::Action2>(), 0);
}

// ---- the stage's table ------------------------------------------------------------------

using Stage2TableTest = StageTableTest;

TEST_F(Stage2TableTest, StageTwoStandsStillThenRunsItsScenesAndTheBossClearsTheField)
{
    play(2);
    auto* stage = find<stage2::Stage>();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(getScrollVelocity().x, 0.0f);
    step();
    EXPECT_NE(dynamic_cast<stage2::Scene1*>(stage->getScene()), nullptr);
    // Skip to the boss: a field full of enemies is cleared at its death. Sent while Scene1 runs:
    // after it, the boss scene.
    beatTheBossAndExpectTheFieldCleared(*stage, 3);
    step(2);
    EXPECT_EQ(stage->getSceneIndex(), 4);
}

// An all-stages game: stage 1's end goes on to stage 2, whose end records its clear and goes on
// to stage 3, then stage 4 and stage 5; stage 5's end records its clear and opens the ending.
// The dialog offers a cleared stage alone.
TEST_F(Stage2TableTest, AllStagesGoFromOneToFiveAndThenToTheEndingAndMarkEachCleared)
{
    play(0);
    auto* first = find<StageBase>();
    ASSERT_NE(first, nullptr);
    first->call("setSceneCount", boost::any(5));
    while (stages_.stages_.size() < 2)
        step();
    EXPECT_EQ(flags_.bits_[1], 0b01);
    EXPECT_EQ(game_->getStage(), 2);
    auto* second = find<stage2::Stage>();
    ASSERT_NE(second, nullptr);
    second->call("setSceneCount", boost::any(4));
    for (int i = 0; i < 2000 && stages_.stages_.size() < 3; ++i)
        step();
    EXPECT_EQ(stages_.stages_, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(flags_.bits_[1], 0b11);
    EXPECT_EQ(game_->getStage(), 3);
    auto* third = find<stage3::Stage>();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(stages_.endings_, 0);
    // The end scene once the first scene is over.
    third->call("setSceneCount", boost::any(5));
    for (int i = 0; i < 4000 && stages_.stages_.size() < 4; ++i)
        step();
    EXPECT_EQ(stages_.stages_, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(flags_.bits_[1], 0b111);
    EXPECT_EQ(game_->getStage(), 4);
    auto* fourth = find<stage4::Stage>();
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(stages_.endings_, 0);
    fourth->call("setSceneCount", boost::any(5));
    for (int i = 0; i < 8000 && stages_.stages_.size() < 5; ++i)
        step();
    EXPECT_EQ(stages_.stages_, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(flags_.bits_[1], 0b1111);
    EXPECT_EQ(game_->getStage(), 5);
    auto* fifth = find<stage5::Stage>();
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(stages_.endings_, 0);
    // Scene1, then the end scene.
    fifth->call("setSceneCount", boost::any(stage5::Stage::sceneBoss));
    for (int i = 0; i < 6000 && stages_.endings_ == 0; ++i)
        step();
    EXPECT_EQ(stages_.stages_, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(stages_.endings_, 1);
    EXPECT_EQ(flags_.bits_[1], 0b11111);
    EXPECT_EQ(flags_.saves_, 5);
}

} // namespace

} // namespace trenzel::test
