// Stage 5's scripting: Scene1's falling blocks at their frames, places, draws and velocities,
// its two iterator slots through both phases with their spins, the boss scene's frames (the
// warning, the hall at 200, the boss and the score lock at 260, the end at the boss's death), the
// end scene's frames, the stage alone and as the last stage of a whole game, which opens the
// ending and marks every stage of the mode cleared.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "content/Fighter.h"
#include "content/LargeBlock.h"
#include "content/MediumBlock.h"
#include "content/ScreenText.h"
#include "content/WeakIterator.h"
#include "content/stage5/Boss.h"
#include "content/stage5/Scene1.h"
#include "content/stage5/Stage.h"
#include "content/tests/ContentFixture.h"
#include "content/tests/StageTableFixture.h"
#include "render/Stage5Background.h"
#include "vesk/Random.h"

namespace trenzel::test {

namespace {

float draw(vesk::Random& r) { return static_cast<float>(r.nextReal()); }

class Stage5Test : public ContentTest {
protected:
    // Stage 5 from the given scene, after its first update.
    stage5::Stage* runStage(int firstScene = 1)
    {
        auto* stage = new stage5::Stage;
        if (firstScene != 1)
            stage->call("setSceneCount", boost::any(firstScene));
        step();
        EXPECT_NE(stage->getScene(), nullptr);
        return stage;
    }
};

// The stage's world: no scroll, debris falling, a camera that may follow ±50 both ways, and no
// background at all until the boss's hall.
TEST_F(Stage5Test, TheStageStandsStillWithFallingDebrisAndNoBackground)
{
    start();
    setScrollVelocity(vesk::vector4(-0.5f, 0, 0, 0));
    stage5::Stage* stage = runStage();
    EXPECT_NE(dynamic_cast<stage5::Scene1*>(stage->getScene()), nullptr);
    EXPECT_EQ(getScrollVelocity().x, 0.0f);
    EXPECT_EQ(getScrollVelocity().y, 0.0f);
    EXPECT_EQ(getDebrisDrift().x, 0.0f);
    EXPECT_FLOAT_EQ(getDebrisDrift().y, -0.01f);
    // The camera follows the ship into a corner only as far as the range lets it.
    ship()->place(vesk::vector4(400, -400, 0, 1));
    step(600);
    EXPECT_NEAR(game_->getCamera()->getPosition().x, 50.0f, 1.0f);
    EXPECT_NEAR(game_->getCamera()->getPosition().y, -50.0f, 1.0f);
    EXPECT_EQ(stage->getBackground(), nullptr);
    EXPECT_EQ(countOf<stage5::Background>(), 0);
}

// A large block every 75 frames and a medium one every 100 while the frame is below 3000, the
// large first on a frame of both; each takes u₁ (y) and u₂ (x) for its place, then v₁ and v₂ for
// its velocity (2v₂ − 1, 2v₁ − 2), falls with (0, −0.02) and is held to the fliers' box.
TEST_F(Stage5Test, Scene1DropsItsBlocksAtTheirFramesPlacesAndVelocitiesInTheirOrder)
{
    start();
    auto* stage = new stage5::Stage;
    struct Expect {
        int frame;
        bool large;
        float x, y, vx, vy;
    };
    vesk::Random reference(1);
    std::vector<Expect> want;
    for (int f = 0; f < 3000; ++f)
        for (bool large : {true, false}) {
            if (f % (large ? 75 : 100) != 0)
                continue;
            const float u1 = draw(reference);
            const float u2 = draw(reference);
            const float v1 = draw(reference);
            const float v2 = draw(reference);
            const float spread = large ? 250.0f : 300.0f;
            want.push_back({f, large, (2 * u2 - 1) * spread, (2 * u1 - 1) * 50 + 400, 2 * v2 - 1, 2 * v1 - 2});
        }
    std::vector<Expect> seen;
    // The stage's first update makes Scene1, whose frame 0 runs in the same step.
    for (int frame = 0; frame <= 3100; ++frame) {
        const std::set<unsigned> before = ids();
        step();
        ASSERT_NE(stage->getScene(), nullptr);
        ASSERT_EQ(stage->getScene()->getFrame(), frame + 1);
        // In id order: the order the script made them in.
        for (const auto& e : game_->getObjects()) {
            if (before.count(e.first))
                continue;
            auto* b = dynamic_cast<MediumBlock*>(e.second);
            if (!b)
                continue;
            // One frame of its fall on: (v + a) × damping moved (the large block's is heavier).
            const bool large = dynamic_cast<LargeBlock*>(b) != nullptr;
            const float damping = large ? 0.96f : 0.98f;
            const vesk::vector4 v = b->getVelocity();
            const vesk::vector4 p = b->getPosition() - v;
            seen.push_back({frame, large, p.x, p.y, v.x / damping, v.y / damping + 0.02f});
            EXPECT_FLOAT_EQ(b->getAcceleration().y, -0.02f);
            EXPECT_FLOAT_EQ(b->getBound().maximum().x, 1500.0f);
            EXPECT_FLOAT_EQ(b->getBound().minimum().x, -600.0f);
            EXPECT_FLOAT_EQ(b->getBound().minimum().y, -1000.0f);
        }
    }
    ASSERT_EQ(seen.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(seen[i].frame, want[i].frame) << i;
        EXPECT_EQ(seen[i].large, want[i].large) << i;
        EXPECT_NEAR(seen[i].x, want[i].x, 1e-3f) << i;
        EXPECT_NEAR(seen[i].y, want[i].y, 1e-3f) << i;
        EXPECT_NEAR(seen[i].vx, want[i].vx, 1e-4f) << i;
        EXPECT_NEAR(seen[i].vy, want[i].vy, 1e-4f) << i;
    }
}

// Scene1 ends at its frame 3600 and the boss scene follows; from frame 3000 no block comes.
TEST_F(Stage5Test, Scene1EndsAt3600AndTheBossSceneFollows)
{
    start();
    stage5::Stage* stage = runStage();
    SceneBase* scene = stage->getScene();
    stepTo(scene, 3000);
    const int blocks = countOf<MediumBlock>();
    stepTo(scene, stage5::Scene1::lastFrame);
    EXPECT_LE(countOf<MediumBlock>(), blocks);
    EXPECT_FALSE(scene->isKilled());
    step();
    EXPECT_TRUE(scene->isKilled());
    step();
    EXPECT_NE(dynamic_cast<stage5::SceneBoss*>(stage->getScene()), nullptr);
}

// The iterator slots. Nothing before frame 300. First phase, slot A only, each spawn once the one
// before is gone: upper right sliding with the flag set, upper left sliding with the flag clear
// and spins reversed, lower left rising and reversed, lower right rising. From the frame after
// the fourth, slot B too: A alternates upper right / lower right, B upper left / lower left,
// every B reversed. After frame 2999 an empty slot stays empty.
TEST_F(Stage5Test, Scene1FillsItsIteratorSlotsInTheirOrderWithTheirSpins)
{
    start();
    stage5::Stage* stage = runStage();
    auto* scene = static_cast<stage5::Scene1*>(stage->getScene());
    stepTo(scene, 300);
    EXPECT_EQ(countOf<WeakIterator>(), 0);
    EXPECT_EQ(scene->getSlotA(), nullptr);

    enum Kind { slidingSet, slidingClear, rising };
    struct Want {
        char slot;
        Kind kind;
        float x, y;
        bool reversed;
    };
    // Which slot to empty before each frame of the script, and what it brings.
    struct Case {
        char empty;
        Want want;
    };
    const Case cases[] = {
        {'-', {'A', slidingSet, 500, 250, false}},    {'A', {'A', slidingClear, -500, 250, true}},
        {'A', {'A', rising, -220, -500, true}},       {'A', {'A', rising, 220, -500, false}},
        {'-', {'B', slidingClear, -500, 250, true}},  {'A', {'A', slidingSet, 500, 250, false}},
        {'A', {'A', rising, 220, -500, false}},       {'B', {'B', rising, -220, -500, true}},
        {'A', {'A', slidingSet, 500, 250, false}},    {'B', {'B', slidingClear, -500, 250, true}},
        {'B', {'B', rising, -220, -500, true}},
    };
    unsigned heldA = 0, heldB = 0;
    for (const Case& c : cases) {
        if (c.empty != '-') {
            WeakIterator* gone = c.empty == 'A' ? scene->getSlotA() : scene->getSlotB();
            ASSERT_NE(gone, nullptr) << c.empty;
            send().sendKill(nullptr, gone);
            // The scene's turn comes before the iterator's: it sees the slot empty a step later.
            step();
        }
        step();
        WeakIterator* a = scene->getSlotA();
        WeakIterator* b = scene->getSlotB();
        const unsigned idA = a ? a->getId() : 0, idB = b ? b->getId() : 0;
        // Exactly the one slot asked for was filled anew.
        EXPECT_EQ(idA != heldA, c.want.slot == 'A') << scene->getFrame();
        EXPECT_EQ(idB != heldB, c.want.slot == 'B') << scene->getFrame();
        WeakIterator* it = c.want.slot == 'A' ? a : b;
        ASSERT_NE(it, nullptr);
        heldA = idA;
        heldB = idB;
        IControler* controler = it->getControler();
        auto* sliding = dynamic_cast<WeakIterator_Sliding*>(controler);
        switch (c.want.kind) {
        case slidingSet:
        case slidingClear:
            ASSERT_NE(sliding, nullptr) << scene->getFrame();
            EXPECT_EQ(sliding->getSide(), c.want.kind == slidingSet);
            break;
        case rising:
            EXPECT_NE(dynamic_cast<WeakIterator_Sliding2*>(controler), nullptr) << scene->getFrame();
            break;
        }
        // At its place, or one frame of its eased slide on.
        EXPECT_NEAR(it->getPosition().x, c.want.x, 5.0f) << scene->getFrame();
        EXPECT_NEAR(it->getPosition().y, c.want.y, 5.0f) << scene->getFrame();
        EXPECT_EQ(it->isSpinReversed(), c.want.reversed) << scene->getFrame();
        // Both spins turn the other way: the cube's and its guard ring's.
        const float sign = c.want.reversed ? -1.0f : 1.0f;
        EXPECT_FLOAT_EQ(it->getRotateSpeed(), sign * WeakIterator::spin) << scene->getFrame();
        ASSERT_NE(it->getGuardLayer(), nullptr);
        EXPECT_FLOAT_EQ(it->getGuardLayer()->getRotateSpeed(), sign * WeakIterator::ringSpin) << scene->getFrame();
    }
    EXPECT_EQ(scene->getFirstPhaseSpawns(), 4);
    EXPECT_EQ(scene->getSpawnsA(), 3);
    EXPECT_EQ(scene->getSpawnsB(), 4);

    // After frame 2999 the slots stay empty.
    stepTo(scene, 3000);
    for (WeakIterator* it : allOf<WeakIterator>())
        send().sendKill(nullptr, it);
    step(3);
    EXPECT_EQ(countOf<WeakIterator>(), 0);
    EXPECT_EQ(scene->getSlotA(), nullptr);
    EXPECT_EQ(scene->getSlotB(), nullptr);
}

// Frame 0: the field cleared and the warning with "main"; the hall only at 200, the boss and the
// score lock at 260; the scene ends once the boss is gone, with the lock off and the field
// cleared.
TEST_F(Stage5Test, TheBossSceneWarnsThenBringsTheHallAt200AndTheBossAt260)
{
    start();
    auto* fighter = new Fighter;
    fighter->setPosition(vesk::vector4(100, 0, 0, 1));
    const unsigned fighterId = fighter->getId();
    stage5::Stage* stage = runStage(stage5::Stage::sceneBoss);
    auto* scene = dynamic_cast<stage5::SceneBoss*>(stage->getScene());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getBossFrame(), 260);
    // The fighter had its update before the scene's frame 0: it takes the Destroy in the next.
    step();
    GameObject* left = game_->findObject(fighterId);
    EXPECT_TRUE(!left || left->isKilled());
    std::vector<Warning*> warnings = allOf<Warning>();
    ASSERT_EQ(warnings.size(), 1u);
    ASSERT_EQ(warnings[0]->getTexts().size(), 3u);
    EXPECT_EQ(warnings[0]->getTexts()[2], L"\"main\"");
    EXPECT_FALSE(game_->isScoreLocked());

    stepTo(scene, 200);
    EXPECT_EQ(stage->getBackground(), nullptr);
    step();
    auto* hall = dynamic_cast<stage5::Background*>(stage->getBackground());
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(countOf<stage5::Background>(), 1);
    EXPECT_EQ(scene->getBoss(), nullptr);
    stepTo(scene, 260);
    EXPECT_EQ(scene->getBoss(), nullptr);
    EXPECT_FALSE(game_->isScoreLocked());
    step();
    GameObject* boss = scene->getBoss();
    ASSERT_NE(dynamic_cast<stage5::Boss*>(boss), nullptr);
    EXPECT_TRUE(game_->isScoreLocked());
    EXPECT_EQ(stage->getBackground(), hall);

    // The boss goes as a time-out would; a fighter made meanwhile goes with the field.
    const unsigned bossId = boss->getId();
    if (!boss->isKilled())
        send().sendDestroy(nullptr, boss, DestroyMessage::NORMAL);
    auto* late = new Fighter;
    late->setPosition(vesk::vector4(100, 0, 0, 1));
    const unsigned lateId = late->getId();
    for (int i = 0; i < 3000 && game_->findObject(bossId); ++i)
        step();
    ASSERT_EQ(game_->findObject(bossId), nullptr);
    for (int i = 0; i < 3 && !scene->isKilled(); ++i)
        step();
    EXPECT_TRUE(scene->isKilled());
    step();
    EXPECT_FALSE(game_->isScoreLocked());
    left = game_->findObject(lateId);
    EXPECT_TRUE(!left || left->isKilled());
    // The hall stays for the end scene to fade.
    EXPECT_EQ(stage->getBackground(), hall);
}

// ---- the stage's table ------------------------------------------------------------------

class Stage5TableTest : public StageTableTest {
protected:
    // Waits for the boss scene's boss, ends it as a time-out would if it is still there, and
    // waits until it is gone.
    void beatTheBoss(stage5::Stage& stage)
    {
        trenzel::SceneBoss* scene = nullptr;
        for (int i = 0; i < 5000 && !(scene && scene->getBoss()); ++i) {
            step();
            scene = dynamic_cast<trenzel::SceneBoss*>(stage.getScene());
        }
        ASSERT_NE(scene, nullptr);
        GameObject* boss = scene->getBoss();
        ASSERT_NE(boss, nullptr);
        const unsigned id = boss->getId();
        if (!boss->isKilled())
            send().sendDestroy(nullptr, boss, DestroyMessage::NORMAL);
        for (int i = 0; i < 3000 && game_->findObject(id); ++i)
            step();
        ASSERT_EQ(game_->findObject(id), nullptr);
    }
};

// Stage 5 alone: its end scene fades the hall from its frame 1, shows the result at 180 and ends
// at 700; the stage's clear marks stage 5 and ends the game without the ending.
TEST_F(Stage5TableTest, StageFiveAloneFadesItsHallShowsItsResultAndMarksItselfCleared)
{
    play(5);
    auto* stage = find<stage5::Stage>();
    ASSERT_NE(stage, nullptr);
    stage->call("setSceneCount", boost::any(stage5::Stage::sceneBoss));
    beatTheBoss(*stage);
    while (!dynamic_cast<stage5::SceneEnd*>(stage->getScene()))
        step();
    SceneBase* end = stage->getScene();
    ASSERT_EQ(end->getFrame(), 1); // its frame 0 ran in the step that made it
    auto* hall = dynamic_cast<stage5::Background*>(stage->getBackground());
    ASSERT_NE(hall, nullptr);
    EXPECT_NE(hall->getFadeState(), BackgroundBase::FADING_OUT);
    step();
    EXPECT_EQ(hall->getFadeState(), BackgroundBase::FADING_OUT);
    stepTo(end, stage5::SceneEnd::resultFrame);
    EXPECT_EQ(countOf<StageResult>(), 0);
    step();
    EXPECT_EQ(countOf<StageResult>(), 1);
    stepTo(end, trenzel::SceneEnd::lastFrame);
    EXPECT_FALSE(end->isKilled());
    EXPECT_EQ(flags_.bits_[1], 0);
    step();
    EXPECT_TRUE(end->isKilled());
    step();
    EXPECT_TRUE(stage->isKilled());
    EXPECT_EQ(flags_.bits_[1], 0b10000);
    EXPECT_EQ(flags_.saves_, 1);
    EXPECT_EQ(stages_.stages_, (std::vector<int>{5}));
    EXPECT_EQ(stages_.endings_, 0);
}

// A whole game in "heavy": every stage in order, stage 5 last through its boss and end scene, then
// the ending; the clears set the five bits that offer "excess". Stages 1 to 4 are cleared at
// once (their tables have their own tests).
TEST_F(Stage5TableTest, AWholeGameEndsWithStageFiveThenTheEndingAndMarksEveryStage)
{
    for (int s = 1; s <= 4; ++s)
        stages_.firstScene_[s] = 99;
    stages_.firstScene_[5] = stage5::Stage::sceneBoss;
    play(0, 2);
    for (int i = 0; i < 20 && stages_.stages_.size() < 5; ++i)
        step();
    ASSERT_EQ(stages_.stages_, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(game_->getStage(), 5);
    EXPECT_EQ(flags_.bits_[2], 0b01111);
    auto* stage = find<stage5::Stage>();
    ASSERT_NE(stage, nullptr);
    beatTheBoss(*stage);
    EXPECT_EQ(stages_.endings_, 0);
    for (int i = 0; i < 1000 && stages_.endings_ == 0; ++i)
        step();
    EXPECT_EQ(stages_.endings_, 1);
    EXPECT_TRUE(stage->isKilled());
    EXPECT_EQ(flags_.bits_[2], 0b11111);
    EXPECT_EQ(flags_.bits_[1], 0);
    EXPECT_EQ(flags_.saves_, 5);
    EXPECT_EQ(stages_.stages_.size(), 5u);
}

} // namespace

} // namespace trenzel::test
