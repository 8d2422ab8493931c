// Stage 3's scripting: the scene's own turning layer, Scene1's spawns at their frames and places
// and its quarter turn, every scene's end frame and scroll, the stage's table from stage 2 on
// and alone, and the controllers that belong to one scene.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "content/DynamicBlock.h"
#include "content/Egg.h"
#include "content/Fighter.h"
#include "content/HeavyFighter.h"
#include "content/LargeHatch.h"
#include "content/MediumBlock.h"
#include "content/Missile.h"
#include "content/StageBase.h"
#include "content/StageHooks.h"
#include "content/stage3/Scene1.h"
#include "content/stage3/Scene2.h"
#include "content/stage3/Scene3.h"
#include "content/stage3/Scene4.h"
#include "content/stage3/Stage.h"
#include "content/tests/ContentFixture.h"
#include "content/tests/StageTableFixture.h"
#include "config/ClearFlag.h"
#include "vesk/Random.h"
#include "world/Layer.h"

namespace trenzel::test {

namespace {

class IdleScene : public stage3::Scene {
public:
    explicit IdleScene(StageBase& stage) : Scene(stage) {}

protected:
    void step(int) override {}
};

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

class Stage3Test : public ContentTest {
protected:
    template <class T>
    OneScene<T>* runScene()
    {
        auto* stage = new OneScene<T>;
        step();
        EXPECT_NE(stage->scene_, nullptr);
        return stage;
    }
};

float signedDraw(vesk::Random& r) { return 2.0f * (static_cast<float>(r.nextReal()) - 0.5f); }
float draw(vesk::Random& r) { return static_cast<float>(r.nextReal()); }

// The layer lives while the scene does, even with no child, and everything spawned hangs under
// it; it goes once the scene has ended and its last child has left.
TEST_F(Stage3Test, TheSceneHoldsItsLayerAndEverythingItSpawnsHangsUnderIt)
{
    start();
    auto* stage = runScene<IdleScene>();
    stage3::Scene* scene = stage->scene_;
    RotLayer* layer = scene->getLayer();
    step(3);
    EXPECT_FALSE(layer->isKilled());
    EXPECT_EQ(layer->getRefCount(), 1);
    MediumBlock* block = scene->spawnMediumBlock(0, 100);
    Fighter* fighter = scene->spawnFighter(100, 0, stage3::Scene::fromRight);
    EXPECT_EQ(block->getParent(), layer);
    EXPECT_EQ(fighter->getParent(), layer);
    EXPECT_EQ(layer->getRefCount(), 3);
    // Turned a quarter, the layer carries its children round the origin.
    scene->turnLayer(90);
    step();
    EXPECT_NEAR(fighter->getPosition().x, 0.0f, 3.0f);
    EXPECT_NEAR(fighter->getPosition().y, 100.0f - 2 * stage3::Scene::fighterSpeed, 3.0f);
    send().sendKill(nullptr, scene);
    step(2);
    EXPECT_FALSE(layer->isKilled());
    send().sendKill(nullptr, block);
    send().sendKill(nullptr, fighter);
    step(2);
    EXPECT_TRUE(layer->isKilled());
}

// t = frame − 30: a block when t mod 100 = 0; a fighter when t mod 25 = 0 and t ≤ 550, at y = 50
// on even fifties and −50 otherwise; the second part's blocks when (frame − 690) mod 300 = 0
// below 1300. Each block: r, then r′, then its own four draws.
TEST_F(Stage3Test, Scene1BringsItsBlocksAndFightersAtTheirFramesAndPlaces)
{
    start();
    auto* stage = runScene<stage3::Scene1>();
    stage3::Scene1* scene = stage->scene_;
    EXPECT_EQ(getScrollVelocity().y, 0.4f);
    vesk::Random reference(1);
    struct Expect {
        float x, y, vx;
    };
    std::vector<int> blockFrames;
    for (int f = 30; f <= 690; f += 100)
        blockFrames.push_back(f);
    for (int t = 0; t < 1300; t += 300)
        blockFrames.push_back(690 + t);
    std::vector<Expect> blocks;
    for (std::size_t i = 0; i < blockFrames.size(); ++i) {
        const float r = signedDraw(reference);
        const float r2 = signedDraw(reference);
        const float drift = draw(reference);
        for (int k = 0; k < 3; ++k)
            draw(reference);
        blocks.push_back({320 * r2, 360 + 30 * r, 2 * drift - 1});
    }
    std::size_t nextBlock = 0;
    int fighters = 0;
    for (int frame = 1; frame <= 2000; ++frame) {
        const std::set<unsigned> before = ids();
        step();
        for (const auto& e : game_->getObjects()) {
            if (before.count(e.first))
                continue;
            if (auto* f = dynamic_cast<Fighter*>(e.second)) {
                const int t = frame - 30;
                ASSERT_TRUE(t >= 0 && t <= 550 && t % 25 == 0) << frame;
                EXPECT_EQ(f->getParent(), scene->getLayer());
                EXPECT_NEAR(f->getDirection().x, -1.0f, 1e-5f);
                // At its place, or one frame of its flight on (the direction's own rule nudges
                // (−1, 0, 0) off the axis, so y moves by a little).
                EXPECT_LE(f->getRelativePosition().x, 400.0f + 1e-3f) << frame;
                EXPECT_GE(f->getRelativePosition().x, 400.0f - 2.5f - 1e-3f) << frame;
                EXPECT_NEAR(f->getRelativePosition().y, t % 50 == 0 ? 50.0f : -50.0f, 0.01f) << frame;
                ++fighters;
            }
            if (auto* b = dynamic_cast<MediumBlock*>(e.second)) {
                ASSERT_LT(nextBlock, blocks.size()) << frame;
                EXPECT_EQ(frame, blockFrames[nextBlock]);
                const Expect& x = blocks[nextBlock++];
                EXPECT_NEAR(b->getRelativePosition().x, x.x, std::fabs(x.vx) + 1e-3f) << frame;
                EXPECT_LE(b->getRelativePosition().y, x.y + 1e-3f) << frame;
                EXPECT_GE(b->getRelativePosition().y, x.y - 1.03f) << frame;
                EXPECT_NEAR(b->getVelocity().x, x.vx, std::fabs(x.vx) * 0.021f) << frame;
            }
        }
        ASSERT_EQ(scene->getFrame(), frame + 1);
    }
    EXPECT_EQ(fighters, 23);
    EXPECT_EQ(nextBlock, blocks.size());
}

// Eggs at t = 150 from the right and t = 400 from the left (t = frame − 30), then one every 100
// frames of the second part at 580 (cos 37k°, sin 37k°) facing the origin; the heavy fighters
// in their two slots from t = 200 and t = 500 of the second part (t = frame − 690).
TEST_F(Stage3Test, Scene1BringsItsEggsAndHeavyFightersAtTheirFramesAndPlaces)
{
    start();
    // Far off, so that nothing is shot down and the slots are emptied only by the fighters' end.
    ship()->place(vesk::vector4(0, -2000, 0, 1));
    auto* stage = runScene<stage3::Scene1>();
    stage3::Scene1* scene = stage->scene_;
    struct Spawn {
        int frame;
        float x, y, dx, dy;
    };
    std::vector<Spawn> eggs = {{180, 500, 200, -1, 0}, {180, 500, -200, -1, 0},
                               {430, -500, 200, 1, 0}, {430, -500, -200, 1, 0}};
    for (int k = 0; k <= 17; ++k) {
        const float a = 37.0f * static_cast<float>(k) * 3.14159265f / 180.0f;
        eggs.push_back({690 + 100 * k, 580 * std::cos(a), 580 * std::sin(a), -std::cos(a), -std::sin(a)});
    }
    const Spawn heavies[] = {{890, -700, -130, 1, 0}, {1190, 700, 130, -1, 0}};
    std::size_t egg = 0, heavy = 0;
    for (int frame = 1; frame <= 2449; ++frame) {
        const std::set<unsigned> before = ids();
        step();
        for (const auto& e : game_->getObjects()) {
            if (before.count(e.first))
                continue;
            const Spawn* want = nullptr;
            if (dynamic_cast<Egg*>(e.second)) {
                ASSERT_LT(egg, eggs.size()) << frame;
                want = &eggs[egg++];
            } else if (dynamic_cast<HeavyFighter*>(e.second) && heavy < std::size(heavies)) {
                want = &heavies[heavy++];
                auto* h = static_cast<HeavyFighter*>(e.second);
                EXPECT_FLOAT_EQ(h->getBound().maximum().x, 900.0f);
                EXPECT_FLOAT_EQ(h->getBound().minimum().y, -900.0f);
            }
            if (!want)
                continue;
            auto* o = static_cast<HaveDirection<Enemy>*>(e.second);
            EXPECT_EQ(frame, want->frame);
            EXPECT_EQ(o->getParent(), scene->getLayer());
            // At its place, or its first eased frame on (under 3 units).
            const vesk::vector4 p = o->getRelativePosition();
            EXPECT_NEAR(p.x, want->x, 3.0f) << frame;
            EXPECT_NEAR(p.y, want->y, 3.0f) << frame;
            // Facing as told, or turned by the egg's first eased frame of its spin (about 6°).
            EXPECT_NEAR(o->getDirection().x, want->dx, 0.12f) << frame;
            EXPECT_NEAR(o->getDirection().y, want->dy, 0.12f) << frame;
        }
        // One heavy fighter a slot at most.
        ASSERT_LE(countOf<HeavyFighter>(), 2) << frame;
    }
    EXPECT_EQ(egg, eggs.size());
    EXPECT_EQ(heavy, std::size(heavies));
}

// 45° × (1 − cos(180° (t − 300) ÷ 1400)) from t = 301, t = frame − 690: level until then, 45°
// halfway, 90° at t = 1700 and there to the end.
TEST_F(Stage3Test, Scene1TurnsItsLayerAQuarterTurnEasedInAndOut)
{
    start();
    auto* stage = runScene<stage3::Scene1>();
    stage3::Scene1* scene = stage->scene_;
    RotLayer* layer = scene->getLayer();
    struct Case {
        int frame;
        float angle;
    };
    const Case cases[] = {
        {690 + 300, 0.0f},
        {690 + 301, 45.0f * (1.0f - std::cos(3.14159265f / 1400.0f))},
        {690 + 650, 45.0f * (1.0f - std::cos(3.14159265f * 0.25f))},
        {690 + 1000, 45.0f},
        {690 + 1700, 90.0f},
        {2449, 90.0f},
    };
    for (const Case& c : cases) {
        stepTo(scene, c.frame + 1);
        EXPECT_NEAR(layer->getRotate(), c.angle, 1e-3f) << c.frame;
    }
    EXPECT_FLOAT_EQ(stage3::Scene1::turnAt(1700), 90.0f);
}

// Each scene ends at its frame, sets its scroll, and the stage moves on the frame after.
TEST_F(Stage3Test, EveryScenesEndsAtItsFrameWithItsScroll)
{
    struct Case {
        int index;
        int last;
        float sx, sy;
    };
    const Case cases[] = {{1, 2450, 0, 0.4f}, {2, 4900, 0, 0.4f}, {3, 4000, -0.6f, 0}, {4, 5000, 0, 0.45f}};
    for (const Case& c : cases) {
        game_.reset();
        start();
        auto* stage = new stage3::Stage;
        stage->call("setSceneCount", boost::any(c.index));
        step();
        SceneBase* scene = stage->getScene();
        ASSERT_NE(scene, nullptr);
        EXPECT_FLOAT_EQ(getScrollVelocity().x, c.sx) << c.index;
        EXPECT_FLOAT_EQ(getScrollVelocity().y, c.sy) << c.index;
        EXPECT_FLOAT_EQ(getDebrisDrift().y, -0.01f);
        stepTo(scene, c.last);
        EXPECT_FALSE(scene->isKilled()) << c.index;
        step();
        EXPECT_TRUE(scene->isKilled()) << c.index;
        EXPECT_EQ(scene->getFrame(), c.last + 1) << c.index;
        step();
        EXPECT_EQ(stage->getSceneIndex(), c.index + 1) << c.index;
    }
}

// Scene3's last hatches are still riding in when it ends: the end takes them with it, so that
// none opens on Scene4.
TEST_F(Stage3Test, Scene3EndsTheHatchesStillThereWithItself)
{
    start();
    ship()->place(vesk::vector4(0, -2000, 0, 1));
    auto* stage = new stage3::Stage;
    stage->call("setSceneCount", boost::any(3));
    step();
    SceneBase* scene = stage->getScene();
    ASSERT_NE(dynamic_cast<stage3::Scene3*>(scene), nullptr);
    stepTo(scene, stage3::Scene3::lastFrame);
    EXPECT_GT(countOf<LargeHatch>(), 0);
    step(2);
    EXPECT_EQ(countOf<LargeHatch>(), 0);
}

// A plumb-falling block or pillar takes one draw, for its drift (0.5 (2u − 1), −0.5), and hangs
// under the scene's layer; the falling blocks' four draws come after it.
TEST_F(Stage3Test, PlumbBlocksAndPillarsTakeOneDrawForTheirDrift)
{
    start();
    auto* stage = runScene<IdleScene>();
    stage3::Scene* scene = stage->scene_;
    vesk::Random reference(1);
    const float u1 = draw(reference);
    const float u2 = draw(reference);
    const float drift = draw(reference);
    PillerBlock* pillar = scene->spawnPillar(0, 400);
    DynamicBlock* block = scene->spawnDynamicBlock(100, 400);
    MediumBlock* medium = scene->spawnMediumBlock(-100, 400);
    EXPECT_EQ(pillar->getParent(), scene->getLayer());
    EXPECT_EQ(block->getParent(), scene->getLayer());
    EXPECT_FLOAT_EQ(pillar->getVelocity().x, 0.5f * (2 * u1 - 1));
    EXPECT_FLOAT_EQ(pillar->getVelocity().y, -0.5f);
    EXPECT_FLOAT_EQ(block->getVelocity().x, 0.5f * (2 * u2 - 1));
    EXPECT_FLOAT_EQ(medium->getVelocity().x, 2 * drift - 1);
}

// One path for all: a U-turn down short of the left, back right, a second U-turn down and off
// to the left, 320 below where it came in; mirrored in y it turns up. It ends at the path's end.
TEST_F(Stage3Test, TurnsFightersSweepTwoLanesAndLeaveAtTheEndOfTheirPath)
{
    start();
    auto* stage = runScene<IdleScene>();
    stage3::Scene* scene = stage->scene_;
    for (bool mirror : {false, true}) {
        Fighter* f = scene->spawnTurnsFighter(300, mirror ? -160.0f : 160.0f, false, mirror, 3);
        float minX = 1e9f, maxXAfterTurn = -1e9f, lastY = 0;
        bool turnedBack = false;
        int frames = 0;
        for (; frames < 2000 && !f->isKilled(); ++frames) {
            step();
            if (f->isKilled())
                break;
            const vesk::vector4 p = f->getRelativePosition();
            minX = std::min(minX, p.x);
            if (f->getDirection().x > 0.9f)
                turnedBack = true;
            if (turnedBack)
                maxXAfterTurn = std::max(maxXAfterTurn, p.x);
            lastY = p.y;
        }
        EXPECT_TRUE(f->isKilled()) << mirror;
        EXPECT_TRUE(turnedBack) << mirror;
        EXPECT_NEAR(minX, 300 - 1100, 4.0f) << mirror;
        EXPECT_GT(maxXAfterTurn, 300 - 250) << mirror;
        EXPECT_NEAR(lastY, mirror ? 160.0f : -160.0f, 1.0f) << mirror;
    }
}

// Each heavy fighter's heading after its turns: Turns1 a quarter to its left, Turns2 to its
// right, Turns3 back, Turns4 left and right again, i.e. as it came.
TEST_F(Stage3Test, HeavyFightersEndTheirTurnsOnTheirHeadings)
{
    start();
    ship()->place(vesk::vector4(0, -2000, 0, 1));
    auto* stage = runScene<IdleScene>();
    stage3::Scene* scene = stage->scene_;
    struct Case {
        IControler* controler;
        float dx, dy;
        int legs;
    };
    using S = stage3::Scene3;
    const Case cases[] = {{new S::HeavyFighter_Turns1, 0, -1, 1},
                          {new S::HeavyFighter_Turns2, 0, 1, 1},
                          {new S::HeavyFighter_Turns3, 1, 0, 1},
                          {new S::HeavyFighter_Turns4, -1, 0, 2}};
    for (const Case& c : cases) {
        HeavyFighter* h = scene->spawnHeavyFighter(500, 0, stage3::Scene::fromRight, c.controler);
        const int run = S::HeavyFighter_Turns::glideFrames + c.legs * S::HeavyFighter_Turns::turnFrames + 2;
        int missiles = 0;
        for (int i = 0; i < run; ++i)
            missiles += static_cast<int>(madeByNextStep<Missile>().size());
        EXPECT_NEAR(h->getDirection().x, c.dx, 1e-3f) << c.legs;
        EXPECT_NEAR(h->getDirection().y, c.dy, 1e-3f) << c.legs;
        // Two from the sides on arrival, two from the arms after each turn.
        EXPECT_EQ(missiles, 2 + 2 * c.legs) << c.legs;
        send().sendKill(nullptr, h);
        step(2);
    }
}

// Period 240, delay 10, three fighters: after the delay it opens at k = 140, lets one out at
// 190, 215 and 240, closes at 60 of the next cycle, and the next three come 241 frames later.
TEST_F(Stage3Test, TheFighterHatchOpensThenLetsItsTrioOutAndCloses)
{
    start();
    ship()->place(vesk::vector4(0, -2000, 0, 1));
    auto* stage = runScene<IdleScene>();
    stage3::Scene* scene = stage->scene_;
    LargeHatch* h =
        scene->spawnLargeHatch(0, -200, stage3::Scene::fromBelow, new stage3::Scene3::Hatch_GenFighterT1(240, 10));
    std::vector<int> released;
    int opened = -1, closed = -1;
    bool wasOpen = false;
    for (int c = 1; c <= 10 + 241 + 241; ++c) {
        const std::vector<Fighter*> made = madeByNextStep<Fighter>();
        for (Fighter* f : made) {
            released.push_back(c);
            EXPECT_EQ(f->getParent(), h->getParent());
            EXPECT_EQ(f->getGroup(), h->getGroup());
        }
        if (h->isOpen() && !wasOpen && opened < 0)
            opened = c;
        if (!h->isOpen() && wasOpen && closed < 0)
            closed = c;
        wasOpen = h->isOpen();
    }
    // c counts the controller's frames: the hatch's update runs in the step the fighters are made.
    EXPECT_EQ(opened, 10 + 140);
    EXPECT_EQ(closed, 10 + 241 + 60);
    EXPECT_EQ(released, (std::vector<int>{200, 225, 250, 441, 466, 491}));
}

// From its frame 90 on, every 150 frames, one burst missile ahead from each side part.
TEST_F(Stage3Test, TheStraightHeavyFighterCrossesFiringAheadOnItsBeat)
{
    start();
    ship()->place(vesk::vector4(0, -2000, 0, 1));
    auto* stage = runScene<IdleScene>();
    HeavyFighter* h = stage->scene_->spawnHeavyFighter(-500, 0, stage3::Scene::fromLeft,
                                                       new stage3::Scene4::HeavyFighter_Straight(0.8f, 150));
    std::vector<int> volleys;
    for (int k = 1; k <= 400; ++k) {
        const std::vector<Missile*> made = madeByNextStep<Missile>();
        if (!made.empty()) {
            EXPECT_EQ(made.size(), 2u) << k;
            volleys.push_back(k);
        }
    }
    EXPECT_EQ(volleys, (std::vector<int>{90, 240, 390}));
    EXPECT_NEAR(h->getRelativePosition().x, -500 + 0.8f * 400, 0.1f);
}

// ---- the stage's table ------------------------------------------------------------------

using Stage3TableTest = StageTableTest;

// Stage 3 alone: Scene1 to Scene4, the boss, the end. The boss's death clears the field and
// unlocks the score; the stage's clear marks stage 3, which the start dialog then offers alone,
// and opens no ending.
TEST_F(Stage3TableTest, StageThreeAloneRunsItsTableAndMarksItselfCleared)
{
    play(3);
    auto* stage = find<stage3::Stage>();
    ASSERT_NE(stage, nullptr);
    EXPECT_FLOAT_EQ(getScrollVelocity().y, 0.4f);
    EXPECT_FLOAT_EQ(getDebrisDrift().x, 0.0f);
    EXPECT_FLOAT_EQ(getDebrisDrift().y, -0.01f);
    step();
    EXPECT_NE(dynamic_cast<stage3::Scene1*>(stage->getScene()), nullptr);
    beatTheBossAndExpectTheFieldCleared(*stage, 5);
    for (int i = 0; i < 2000 && !stage->isKilled(); ++i)
        step();
    EXPECT_TRUE(stage->isKilled());
    EXPECT_EQ(flags_.bits_[1], 0b100);
    EXPECT_EQ(stages_.endings_, 0);
}

} // namespace

} // namespace trenzel::test
