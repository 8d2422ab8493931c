// Stage 4's scripting: the stage's own scroll and drift, every scene's end and scroll, Scene4's
// turtles while its travel in y is above −800 and its end below −1100, the linkages tied to the
// scenes' movers (lifts, slides and the scrolled hall) and the destroy linkages' rule in the
// scenes, the stage alone to its clear, and the stage's own controllers: the hatch fighters'
// path, their hatch's cycle and Scene3's heavy fighter.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/Fighter.h"
#include "content/Gear.h"
#include "content/HeavyFighter.h"
#include "content/LargeHatch.h"
#include "content/LaserTurret.h"
#include "content/Missile.h"
#include "content/SmallHatch.h"
#include "content/StageBase.h"
#include "content/Turtle.h"
#include "content/stage4/Elevator.h"
#include "content/stage4/Fighter_Turns1.h"
#include "content/stage4/Linkage.h"
#include "content/stage4/Scene1.h"
#include "content/stage4/Scene2.h"
#include "content/stage4/Scene3.h"
#include "content/stage4/Scene4.h"
#include "content/stage4/Stage.h"
#include "content/tests/ContentFixture.h"
#include "content/tests/StageTableFixture.h"
#include "world/Layer.h"

namespace trenzel::test {

namespace {

class Stage4Test : public ContentTest {
protected:
    // Stage 4 started at the scene, its first step run; the ship kept far off.
    stage4::Stage* stageAt(int scene)
    {
        start();
        ship()->place(vesk::vector4(0, -2000, 0, 1));
        auto* stage = new stage4::Stage;
        stage->call("setSceneCount", boost::any(scene));
        step();
        return stage;
    }
    // The gear that hangs on the layer, if any.
    IGear* gearOn(GameObject* layer)
    {
        for (const auto& e : game_->getObjects())
            if (auto* g = dynamic_cast<IGear*>(e.second); g && g->getParent() == layer)
                return g;
        return nullptr;
    }
};

// Before its first scene the stage sets its own scroll, sinking debris and a fixed camera.
TEST_F(Stage4Test, TheStageScrollsLeftAndTheDebrisSinks)
{
    start();
    new stage4::Stage;
    EXPECT_FLOAT_EQ(getScrollVelocity().x, -0.6f);
    EXPECT_FLOAT_EQ(getScrollVelocity().y, 0.0f);
    EXPECT_FLOAT_EQ(getDebrisDrift().x, 0.0f);
    EXPECT_FLOAT_EQ(getDebrisDrift().y, -0.02f);
}

// Scenes 1 to 3 scroll at −0.5 and end at their frames, having advanced half a unit a frame;
// the stage moves on the frame after.
TEST_F(Stage4Test, TheLeftScrollingScenesEndAtTheirFramesWithTheirScroll)
{
    struct Case {
        int index;
        int last;
    };
    const Case cases[] = {{1, stage4::Scene1::lastFrame}, {2, stage4::Scene2::lastFrame}, {3, stage4::Scene3::lastFrame}};
    EXPECT_EQ(stage4::Scene1::lastFrame, 3200);
    EXPECT_EQ(stage4::Scene2::lastFrame, 3600);
    EXPECT_EQ(stage4::Scene3::lastFrame, 4800);
    for (const Case& c : cases) {
        game_.reset();
        stage4::Stage* stage = stageAt(c.index);
        auto* scene = dynamic_cast<stage4::LeftScrollScene*>(stage->getScene());
        ASSERT_NE(scene, nullptr) << c.index;
        EXPECT_FLOAT_EQ(getScrollVelocity().x, -0.5f) << c.index;
        EXPECT_FLOAT_EQ(getScrollVelocity().y, 0.0f) << c.index;
        stepTo(scene, c.last);
        EXPECT_FALSE(scene->isKilled()) << c.index;
        step();
        EXPECT_TRUE(scene->isKilled()) << c.index;
        EXPECT_EQ(scene->getFrame(), c.last + 1) << c.index;
        EXPECT_NEAR(scene->getAdvance(), 0.5f * static_cast<float>(c.last + 1), 0.05f) << c.index;
        step();
        EXPECT_EQ(stage->getSceneIndex(), c.index + 1) << c.index;
    }
}

// Scene4 scrolls downwards at 0.4; a turtle under Turtle_Sliding comes on its first frame and
// at every 200 of travel while the travel in y is above −800, by turns from the right (sliding
// left) and the left; it ends on the first frame its travel is below −1100. The boss scene keeps
// the scroll.
TEST_F(Stage4Test, Scene4BringsTurtlesAbove800AndEndsBelow1100)
{
    stage4::Stage* stage = stageAt(4);
    auto* scene = dynamic_cast<stage4::Scene4*>(stage->getScene());
    ASSERT_NE(scene, nullptr);
    EXPECT_FLOAT_EQ(getScrollVelocity().x, 0.0f);
    EXPECT_FLOAT_EQ(getScrollVelocity().y, -0.4f);
    std::vector<float> travelAt;
    std::vector<float> startX;
    float previous = 0;
    // The first step ran the scene's frame 0 already.
    for (Turtle* t : allOf<Turtle>()) {
        travelAt.push_back(scene->getTravel().y);
        startX.push_back(t->getRelativePosition().x);
    }
    while (!scene->isKilled()) {
        previous = scene->getTravel().y;
        const std::vector<Turtle*> made = madeByNextStep<Turtle>();
        for (Turtle* t : made) {
            travelAt.push_back(scene->getTravel().y);
            // One eased frame of its slide at most.
            startX.push_back(t->getRelativePosition().x);
            EXPECT_NEAR(t->getDirection().y, 1.0f, 1e-5f);
        }
        ASSERT_LT(scene->getFrame(), 4000);
    }
    // It ended on the frame that first took the travel below −1100.
    EXPECT_LT(scene->getTravel().y, -1100.0f);
    EXPECT_GE(previous, -1100.0f);
    ASSERT_EQ(travelAt.size(), 4u);
    for (std::size_t i = 0; i < travelAt.size(); ++i) {
        EXPECT_GT(travelAt[i], -800.0f) << i;
        EXPECT_NEAR(travelAt[i], -200.0f * static_cast<float>(i), 0.5f) << i;
        const float side = i % 2 == 0 ? 1.0f : -1.0f;
        EXPECT_NEAR(startX[i], side * stage4::Scene4::turtleX, 3.0f) << i;
    }
    step(2);
    EXPECT_EQ(stage->getSceneIndex(), 5);
    EXPECT_FLOAT_EQ(getScrollVelocity().y, -0.4f);
}

struct LinkCounts {
    int scene;
    int linkage1, linkage2, destroyLinkages;
};

class Stage4LinkageTest : public Stage4Test, public ::testing::WithParamInterface<LinkCounts> {};

// Every linkage a scene makes binds a gear's turning layer to one of the scene's movers: a lift
// or slide (an elevator) or the scrolled hall itself, and every frame the gear stands at the
// mover's travel since the binding (x for Linkage1, y for Linkage2) times the factor. Every
// destroy linkage ties a machine to what powers it.
TEST_P(Stage4LinkageTest, EveryLinkageTurnsAGearWithOneOfTheScenesMovers)
{
    const LinkCounts& c = GetParam();
    stage4::Stage* stage = stageAt(c.scene);
    SceneBase* scene = stage->getScene();
    std::set<unsigned> seen1, seen2, seenDestroy;
    int checked = 0;
    while (!scene->isKilled()) {
        step();
        for (auto* link : allOf<stage4::Linkage>()) {
            const bool vertical = dynamic_cast<stage4::Linkage2*>(link) != nullptr;
            (vertical ? seen2 : seen1).insert(link->getId());
            GameObject* mover = link->getObject();
            ASSERT_TRUE(dynamic_cast<stage4::Elevator*>(mover) || dynamic_cast<ScrolledLayer*>(mover))
                << typeid(*mover).name();
            ASSERT_NE(gearOn(link->getLayer()), nullptr);
            const vesk::vector4 travel = link->getTravel();
            EXPECT_NEAR(link->getLayer()->getRotate(), (vertical ? travel.y : travel.x) * link->getFactor(), 1e-3f);
            ++checked;
        }
        for (auto* d : allOf<stage4::DestroyLinkage>()) {
            seenDestroy.insert(d->getId());
            const bool hatchAndGear =
                dynamic_cast<SmallHatch*>(d->getFirst()) && dynamic_cast<LaserGear*>(d->getSecond());
            const bool turretAndPlatform =
                dynamic_cast<LaserTurret*>(d->getFirst()) && dynamic_cast<stage4::Elevator*>(d->getSecond());
            EXPECT_TRUE(hatchAndGear || turretAndPlatform);
        }
        ASSERT_LT(scene->getFrame(), 6000);
    }
    EXPECT_EQ(static_cast<int>(seen1.size()), c.linkage1);
    EXPECT_EQ(static_cast<int>(seen2.size()), c.linkage2);
    EXPECT_EQ(static_cast<int>(seenDestroy.size()), c.destroyLinkages);
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Scenes, Stage4LinkageTest,
                         ::testing::Values(LinkCounts{1, 3, 2, 1}, LinkCounts{2, 1, 3, 0}, LinkCounts{3, 1, 0, 1}),
                         [](const auto& info) { return "scene" + std::to_string(info.param.scene); });

// Scene1's lift turns its gear half round as it rises (the rise × 180 ÷ rise), and then stands.
TEST_F(Stage4Test, Scene1sLiftTurnsItsGearHalfRoundAsItRises)
{
    stage4::Stage* stage = stageAt(1);
    SceneBase* scene = stage->getScene();
    stage4::Linkage2* lift = nullptr;
    while (!lift && scene->getFrame() < 3000) {
        step();
        for (auto* l : allOf<stage4::Linkage2>())
            if (dynamic_cast<stage4::VElevator*>(l->getObject()) && l->getFactor() > 1.0f)
                lift = l;
    }
    ASSERT_NE(lift, nullptr);
    auto* elevator = static_cast<stage4::VElevator*>(lift->getObject());
    EXPECT_FLOAT_EQ(lift->getLayer()->getRotate(), 0.0f);
    while (!elevator->isDone() && scene->getFrame() < 3000)
        step();
    step();
    EXPECT_NEAR(lift->getLayer()->getRotate(), 180.0f, 0.01f);
    const float stood = lift->getLayer()->getRotate();
    step(30);
    EXPECT_FLOAT_EQ(lift->getLayer()->getRotate(), stood);
}

struct PowerCase {
    int scene;
    const char* name;
};

class Stage4PowerTest : public Stage4Test, public ::testing::WithParamInterface<PowerCase> {};

// Breaking what powers a machine breaks the machine: Scene1's bolt hatch takes its laser gear
// with it, Scene3's front turret its platform and all the platform carries.
TEST_P(Stage4PowerTest, BreakingThePowerBreaksTheMachine)
{
    stage4::Stage* stage = stageAt(GetParam().scene);
    SceneBase* scene = stage->getScene();
    stage4::DestroyLinkage* link = nullptr;
    while (!link && scene->getFrame() < 5000) {
        step();
        std::vector<stage4::DestroyLinkage*> found = allOf<stage4::DestroyLinkage>();
        if (!found.empty())
            link = found.front();
    }
    ASSERT_NE(link, nullptr);
    step(5);
    GameObject* machine = link->getSecond();
    ASSERT_FALSE(machine->isKilled());
    send().sendDestroy(nullptr, link->getFirst(), DestroyMessage::NORMAL);
    int taken = 0;
    EXPECT_TRUE(destroyedWhenGone(machine, 5, taken));
}

INSTANTIATE_TEST_SUITE_P(Machines, Stage4PowerTest,
                         ::testing::Values(PowerCase{1, "laserGear"}, PowerCase{3, "platform"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the stage's controllers --------------------------------------------------------------

struct PathCase {
    const char* name;
    bool mirrorX, mirrorY;
};

class Stage4PathTest : public Stage4Test, public ::testing::WithParamInterface<PathCase> {};

// One path for all: 150 out of the hatch (up, or down mirrored in y), a quarter turn to the left
// (right mirrored in x), 1100 along the hall, and the fighter is killed at the path's end.
TEST_P(Stage4PathTest, OutOfTheHatchTurnAndAlongTheHall)
{
    const PathCase& c = GetParam();
    start();
    const float sx = c.mirrorX ? -1.0f : 1.0f;
    const float sy = c.mirrorY ? -1.0f : 1.0f;
    auto* f = new Fighter;
    f->setPosition(vesk::vector4(0, 0, 0, 1));
    f->setDirection(vesk::vector4(0, sy, 0, 0));
    f->setControler(new stage4::Fighter_Turns1(3, c.mirrorX, c.mirrorY));
    step();
    // First straight out of the hatch.
    EXPECT_NEAR(f->getDirection().x, 0.0f, 1e-3f);
    EXPECT_NEAR(f->getDirection().y, sy, 1e-3f);
    vesk::vector4 last = f->getRelativePosition();
    float farthest = 0;
    int frames = 1;
    for (; frames < 1000; ++frames) {
        step();
        if (f->isKilled())
            break;
        last = f->getRelativePosition();
        farthest = std::max(farthest, std::fabs(last.y));
        // Never back towards the wall nor away from the ship.
        EXPECT_GE(last.y * sy, -1e-3f);
        EXPECT_LE(last.x * sx, 1e-3f);
    }
    ASSERT_TRUE(f->isKilled());
    EXPECT_NEAR(last.x, -1100.0f * sx, 4.0f);
    EXPECT_NEAR(last.y, 150.0f * sy, 0.5f);
    EXPECT_NEAR(farthest, 150.0f, 0.5f);
    EXPECT_NEAR(f->getDirection().x, -sx, 1e-3f);
    // About the length of the path at 3 a frame.
    EXPECT_NEAR(frames, (90 + 0.5f * 3.14159265f * 60 + 1040) / 3, 6);
}

INSTANTIATE_TEST_SUITE_P(Mirrors, Stage4PathTest,
                         ::testing::Values(PathCase{"floor", false, false}, PathCase{"ceiling", false, true},
                                           PathCase{"floorRight", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct HatchCase {
    const char* name;
    int period, delay, count, cycles;
    bool facingDown;
    int opened, closed;
    std::vector<int> released;
};

class Stage4HatchTest : public Stage4Test, public ::testing::WithParamInterface<HatchCase> {};

// After its delay, in cycles of period + 1 frames: it opens 50 before the first of its fighters,
// lets them out 20 apart ending at the period, and closes 61 after the last (at 60 of the next
// cycle); with a number of cycles it stops after that many groups. The fighters leave 50 out of the door, in the
// hatch's layer and group, heading out of it.
TEST_P(Stage4HatchTest, OpensLetsItsGroupOutClosesAndStops)
{
    const HatchCase& c = GetParam();
    start();
    auto* layer = new ScrolledLayer;
    setScrollVelocity(vesk::vector4(0, 0, 0, 0));
    auto* h = new LargeHatch;
    h->setParent(layer);
    h->setPosition(vesk::vector4(0, c.facingDown ? 200.0f : -200.0f, 0, 1));
    h->setDirection(vesk::vector4(0, c.facingDown ? -1.0f : 1.0f, 0, 0));
    h->setControler(new stage4::Hatch_GenFighterT1(c.period, c.delay, c.count, c.cycles));
    std::vector<int> released;
    int opened = -1, closed = -1;
    bool wasOpen = false;
    for (int k = 1; k <= c.delay + 4 * (c.period + 1); ++k) {
        for (Fighter* f : madeByNextStep<Fighter>()) {
            released.push_back(k);
            EXPECT_EQ(f->getParent(), layer);
            EXPECT_EQ(f->getGroup(), h->getGroup());
            EXPECT_NEAR(f->getRelativePosition().x, 0.0f, 1e-3f);
            EXPECT_NEAR(std::fabs(f->getRelativePosition().y), 150.0f, 3.5f);
            EXPECT_NEAR(f->getDirection().y, c.facingDown ? -1.0f : 1.0f, 1e-3f);
        }
        if (h->isOpen() && !wasOpen && opened < 0)
            opened = k;
        if (!h->isOpen() && wasOpen && closed < 0)
            closed = k;
        wasOpen = h->isOpen();
    }
    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(closed, c.closed);
    EXPECT_EQ(released, c.released);
    setScrollVelocity(vesk::vector4(-0.5f, 0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Cycles, Stage4HatchTest,
    ::testing::Values(HatchCase{"trioForever", 240, 10, 3, 0, false, 10 + 150, 10 + 241 + 60,
                                {10 + 200, 10 + 220, 10 + 240, 10 + 441, 10 + 461, 10 + 481, 10 + 682, 10 + 702,
                                 10 + 722, 10 + 923, 10 + 943, 10 + 963}},
                      HatchCase{"pairTwiceFromTheCeiling", 200, 0, 2, 2, true, 130, 201 + 60,
                                {180, 200, 381, 401}},
                      // A short period: the door still waits for its fighter before it shuts.
                      HatchCase{"oneOnce", 100, 30, 1, 1, false, 30 + 50, 30 + 100 + 61, {30 + 100}}),
    [](const auto& info) { return std::string(info.param.name); });

struct HeavyCase {
    const char* name;
    float y;
    bool noSides, noArms;
    float turn;
    int sideMissiles, armMissiles;
};

class Stage4HeavyTest : public Stage4Test, public ::testing::WithParamInterface<HeavyCase> {};

// Glides 300 in, one burst missile ahead from each side part left, an eased U-turn towards the
// middle of the hall with two missiles from each arm left across the hall, then away the way it
// came until it is killed.
TEST_P(Stage4HeavyTest, GlidesFiresUTurnsTowardsTheMiddleAndLeaves)
{
    const HeavyCase& c = GetParam();
    start();
    using H = stage4::Scene3::HeavyFighter_Turns1;
    auto* h = new HeavyFighter;
    h->setPosition(vesk::vector4(400, c.y, 0, 1));
    h->setDirection(vesk::vector4(-1, 0, 0, 0));
    step();
    for (int i = 0; i < 2; ++i) {
        if (c.noSides)
            send().sendKill(nullptr, h->getSide(i));
        if (c.noArms)
            send().sendKill(nullptr, h->getArm(i));
    }
    auto* controler = new H;
    h->setControler(controler);
    step(2);
    EXPECT_FLOAT_EQ(controler->getTurnSign(), c.turn);
    std::vector<int> volleys;
    int sideMissiles = 0, armMissiles = 0;
    float minY = c.y, maxY = c.y;
    for (int k = 3; k <= H::glideFrames + H::turnFrames + 5; ++k) {
        const std::vector<Missile*> made = madeByNextStep<Missile>();
        if (k <= H::glideFrames + 2)
            sideMissiles += static_cast<int>(made.size());
        else
            armMissiles += static_cast<int>(made.size());
        minY = std::min(minY, h->getPosition().y);
        maxY = std::max(maxY, h->getPosition().y);
    }
    EXPECT_EQ(sideMissiles, c.sideMissiles);
    EXPECT_EQ(armMissiles, c.armMissiles);
    // Turned round, and it turned towards the middle: it never went further out than it came.
    EXPECT_NEAR(h->getDirection().x, 1.0f, 1e-3f);
    // (The heading's own rule nudges it off the axis by a little on the glide.)
    if (c.y > 0)
        EXPECT_LE(maxY, c.y + 1.0f);
    else
        EXPECT_GE(minY, c.y - 1.0f);
    EXPECT_LT(std::fabs(c.y > 0 ? minY : maxY), std::fabs(c.y) - 25.0f);
    EXPECT_LT(h->getPosition().x, 400 - H::glide + 20);
    // Killed, not destroyed, at the end of its way out.
    int taken = 0;
    EXPECT_FALSE(destroyedWhenGone(h, H::leaveFrames + 5, taken));
    EXPECT_GE(taken, H::leaveFrames - 10);
    EXPECT_LE(taken, H::leaveFrames);
}

INSTANTIATE_TEST_SUITE_P(Fighters, Stage4HeavyTest,
                         ::testing::Values(HeavyCase{"high", 110, false, false, 1, 2, 4},
                                           HeavyCase{"low", -110, false, false, -1, 2, 4},
                                           HeavyCase{"noSides", -110, true, false, -1, 0, 4},
                                           HeavyCase{"noArms", 110, false, true, 1, 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the stage's table ------------------------------------------------------------------

using Stage4TableTest = StageTableTest;

// Stage 4 alone: Scene1 to Scene4, the boss, the end. The score is locked while the boss is
// there and unlocked after; the boss scene clears the field at its end; the stage's clear marks
// stage 4 and opens no ending.
TEST_F(Stage4TableTest, StageFourAloneRunsItsTableAndMarksItselfCleared)
{
    play(4);
    auto* stage = find<stage4::Stage>();
    ASSERT_NE(stage, nullptr);
    step();
    EXPECT_NE(dynamic_cast<stage4::Scene1*>(stage->getScene()), nullptr);
    beatTheBossAndExpectTheFieldCleared(*stage, 5);
    EXPECT_FLOAT_EQ(getScrollVelocity().y, -0.4f);
    for (int i = 0; i < 2000 && !stage->isKilled(); ++i)
        step();
    EXPECT_TRUE(stage->isKilled());
    EXPECT_EQ(flags_.bits_[1], 0b1000);
    EXPECT_EQ(stages_.endings_, 0);
}

} // namespace

} // namespace trenzel::test
