// Stage 1's background in the step, without GL: its layout takes exactly 300 of the game's
// draws in a fixed order, it fades in and (when told) out and then goes, its slabs slide and
// come round again, stage 1 makes it and the end scene fades it. The enemies' engine flames sit
// where their owners are.

#include <gtest/gtest.h>

#include <vector>

#include <boost/any.hpp>

#include "content/Fighter.h"
#include "content/LargeCarrier.h"
#include "content/Shell.h"
#include "content/StageBase.h"
#include "content/tests/ContentFixture.h"
#include "render/Stage1Background.h"
#include "vesk/Camera.h"

namespace trenzel::test {

namespace {

using stage1::Background;

class Stage1BackgroundTest : public ContentTest {
protected:
    Background* findBackground()
    {
        for (const auto& e : game_->getObjects())
            if (auto* b = dynamic_cast<Background*>(e.second))
                return b;
        return nullptr;
    }
};

TEST_F(Stage1BackgroundTest, LayoutTakesTwoGameDrawsPerSlabHeightFirst)
{
    // The same game twice: once the background draws, once the test draws as many.
    start(1, 1, 1, 77);
    const Background* background = new Background;
    const float afterBackground = game_->random();
    const std::vector<vesk::Ref<Background::Block>> blocks = background->getBlocks();

    game_.reset();
    start(1, 1, 1, 77);
    std::vector<float> draws;
    for (int i = 0; i < 300; ++i)
        draws.push_back(game_->random());
    EXPECT_EQ(game_->random(), afterBackground);

    ASSERT_EQ(blocks.size(), 150u);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const float a = 2 * draws[2 * i] - 1;
        const float b = a >= 0 ? 1 - a * a : a * a - 1;
        const vesk::vector4 expected(16.0f * static_cast<float>(i) - 1200, 800 * b - 300, 600 * draws[2 * i + 1] - 800, 1);
        const vesk::vector4& p = blocks[i]->getPosition();
        ASSERT_EQ(p.x, expected.x) << "slab " << i;
        ASSERT_EQ(p.y, expected.y) << "slab " << i;
        ASSERT_EQ(p.z, expected.z) << "slab " << i;
        const vesk::Box& box = blocks[i]->getBox();
        EXPECT_EQ(box.maximum().x - box.minimum().x, 300);
        EXPECT_EQ(box.maximum().y - box.minimum().y, 10);
        EXPECT_EQ(box.maximum().z - box.minimum().z, 100);
    }
}

TEST_F(Stage1BackgroundTest, SlabsSlideLeftWrapAtTheBandsEndAndComeRoundIn480Frames)
{
    start();
    Background* background = new Background;
    std::vector<vesk::vector4> first;
    for (const auto& b : background->getBlocks())
        first.push_back(b->getPosition());

    step();
    const auto& blocks = background->getBlocks();
    // Slab 0 starts on the left end itself: one step takes it past, to the right end.
    EXPECT_EQ(blocks[0]->getPosition().x, 1195);
    EXPECT_EQ(blocks[1]->getPosition().x, -1189);
    EXPECT_EQ(blocks[0]->getPosition().y, first[0].y);
    EXPECT_EQ(blocks[0]->getPosition().z, first[0].z);

    for (int frame = 2; frame <= 480; ++frame) {
        step();
        for (const auto& b : blocks) {
            ASSERT_GE(b->getPosition().x, -1200) << "frame " << frame;
            ASSERT_LT(b->getPosition().x, 1200) << "frame " << frame;
        }
    }
    // 2400 at 5 a frame: every slab is back where it began, the spacing kept.
    for (std::size_t i = 0; i < blocks.size(); ++i)
        EXPECT_EQ(blocks[i]->getPosition().x, first[i].x) << "slab " << i;
}

struct FadeCase {
    int frames;
    float alpha;
    int state;
};

class Stage1BackgroundFadeIn : public Stage1BackgroundTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(Stage1BackgroundFadeIn, FromBlackToClearInSixtyFrames)
{
    start();
    Background* background = new Background;
    step(GetParam().frames);
    EXPECT_FLOAT_EQ(background->getFadeAlpha(), GetParam().alpha);
    EXPECT_EQ(background->getFadeState(), GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(Frames, Stage1BackgroundFadeIn,
                         ::testing::Values(FadeCase{0, 1.0f, BackgroundBase::FADING_IN},
                                           FadeCase{1, 59.0f / 60, BackgroundBase::FADING_IN},
                                           FadeCase{30, 0.5f, BackgroundBase::FADING_IN},
                                           FadeCase{59, 1.0f / 60, BackgroundBase::FADING_IN},
                                           FadeCase{60, 0.0f, BackgroundBase::NONE},
                                           FadeCase{200, 0.0f, BackgroundBase::NONE}));

TEST_F(Stage1BackgroundTest, FadedOutItIsBlackAfter480FramesAndThenGone)
{
    start();
    Background* background = new Background;
    step(100);
    background->fadeOut();
    step(240);
    EXPECT_FLOAT_EQ(background->getFadeAlpha(), 0.5f);
    step(239);
    ASSERT_EQ(findBackground(), background);
    EXPECT_FALSE(background->isKilled());
    EXPECT_LT(background->getFadeAlpha(), 1.0f);
    step();
    EXPECT_EQ(background->getFadeAlpha(), 1.0f);
    EXPECT_TRUE(background->isKilled());
    step(2);
    EXPECT_EQ(findBackground(), nullptr);
}

TEST_F(Stage1BackgroundTest, AFadeOutDuringTheFadeInDarkensFromWhereItWas)
{
    start();
    Background* background = new Background;
    step(30);
    background->fadeOut();
    step(239);
    EXPECT_FALSE(background->isKilled());
    step();
    EXPECT_TRUE(background->isKilled());
}

TEST_F(Stage1BackgroundTest, CameraLooksDownFromTheUpperLeftOfTheGameCamerasTarget)
{
    start();
    Background* background = new Background;
    game_->getCamera()->setTarget(vesk::vector4(30, -40, 0, 1));
    background->placeCamera();
    const vesk::PerspectiveCamera& camera = background->getCamera();
    EXPECT_EQ(camera.getPosition(), vesk::vector4(-470, 410, 400, 1));
    EXPECT_EQ(camera.getTarget(), vesk::vector4(30, -40, -500, 1));
    EXPECT_EQ(camera.getFar(), 10000);
}

TEST_F(Stage1BackgroundTest, StageOneMakesItAndItsEndSceneFadesIt)
{
    start();
    StageBase* stage = createStageObject(1);
    ASSERT_NE(stage, nullptr);
    Background* background = findBackground();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(stage->getBackground(), background);
    // Straight to the end scene, which fades at its frame 240.
    stage->call("setSceneCount", boost::any(5));
    step(200);
    EXPECT_EQ(background->getFadeState(), BackgroundBase::NONE);
    step(60);
    EXPECT_EQ(background->getFadeState(), BackgroundBase::FADING_OUT);
    step(480);
    EXPECT_EQ(findBackground(), nullptr);
}

// --- Engine flames -----------------------------------------------------------------------------

TEST_F(Stage1BackgroundTest, AFightersFlamesSitBehindItsWingsAndGoWithThem)
{
    start();
    auto* fighter = new Fighter;
    // Facing left: its own −x (behind it) is world +x, its own +y world −y. (A turn to face
    // straight back is not exact to the last bit, hence the tolerances.)
    fighter->setDirection(vesk::vector4(-1, 0, 0, 0));
    fighter->setPosition(vesk::vector4(100, 50, 0, 1));
    step();
    // Relative to where the fighter is now (the world frame moves it a little).
    auto offset = [fighter](const Burner& b) { return b.position - fighter->getPosition(); };
    std::vector<Burner> burners = fighter->getBurners();
    ASSERT_EQ(burners.size(), 2u);
    EXPECT_NEAR(offset(burners[0]).x, 35, 0.5);
    EXPECT_NEAR(offset(burners[0]).y, -13.5, 0.5);
    EXPECT_NEAR(offset(burners[1]).x, 35, 0.5);
    EXPECT_NEAR(offset(burners[1]).y, 13.5, 0.5);
    EXPECT_GE(burners[0].size, 24.5f);
    EXPECT_LE(burners[0].size, 29.5f);

    // Without its wing 0 it falls and turns, but the flame of wing 1 stays on wing 1's side.
    send().sendDestroy(nullptr, fighter->getWing(0), DestroyMessage::QUIET);
    step(2);
    ASSERT_EQ(fighter->getWing(0), nullptr);
    burners = fighter->getBurners();
    ASSERT_EQ(burners.size(), 1u);
    EXPECT_NEAR(offset(burners[0]).y, 13.5, 1.0);
}

TEST_F(Stage1BackgroundTest, ShellAndCarrierFlamesFlickerBehindThem)
{
    start();
    auto* shell = new Shell;
    shell->setDirection(vesk::vector4(-1, 0, 0, 0));
    shell->setPosition(vesk::vector4(0, 0, 0, 1));
    auto* carrier = new LargeCarrier;
    carrier->setDirection(vesk::vector4(-1, 0, 0, 0));
    carrier->setPosition(vesk::vector4(0, 300, 0, 1));
    std::vector<float> shellSizes;
    for (int i = 0; i < 8; ++i) {
        step();
        const std::vector<Burner> s = shell->getBurners();
        ASSERT_EQ(s.size(), 1u);
        EXPECT_NEAR(s[0].position.x - shell->getPosition().x, 20, 0.5);
        EXPECT_GE(s[0].size, 32.0f);
        EXPECT_LE(s[0].size, 38.0f);
        shellSizes.push_back(s[0].size);
        const std::vector<Burner> c = carrier->getBurners();
        ASSERT_EQ(c.size(), 2u);
        const vesk::vector4 at = carrier->getPosition();
        EXPECT_NEAR(c[0].position.x - at.x, 195, 0.5);
        EXPECT_NEAR(c[0].position.z - at.z, -25, 0.5);
        EXPECT_NEAR(c[0].position.y - at.y, -60, 0.5);
        EXPECT_NEAR(c[1].position.y - at.y, 60, 0.5);
        EXPECT_GE(c[0].size, 55.0f);
        EXPECT_LE(c[0].size, 65.0f);
    }
    EXPECT_NE(shellSizes.front(), shellSizes.back());
}

} // namespace

} // namespace trenzel::test
