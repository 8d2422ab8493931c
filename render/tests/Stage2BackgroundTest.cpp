// Stage 2's background in the step, without GL: its layout takes exactly 500 of the game's draws
// in a fixed order, its cubes move by their heading and the scroll and come round the band, its
// camera follows the game camera, and it fades in and (when told) out and then goes.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "render/Stage2Background.h"
#include "render/tests/BackgroundFixture.h"
#include "vesk/Camera.h"
#include "world/IGame.h"

namespace trenzel::test {

namespace {

using stage2::Background;

class Stage2BackgroundTest : public BackgroundTest<Background> {};

TEST_F(Stage2BackgroundTest, LayoutTakesFiveGameDrawsPerCubeInOrder)
{
    // The same game twice: once the background draws, once the test draws as many.
    start(1, 1, 1, 91);
    const Background* background = new Background;
    const float afterBackground = game_->random();
    const std::vector<vesk::Ref<Background::Block>> blocks = background->getBlocks();

    game_.reset();
    start(1, 1, 1, 91);
    std::vector<float> r;
    for (int i = 0; i < 500; ++i)
        r.push_back(game_->random());
    EXPECT_EQ(game_->random(), afterBackground);

    ASSERT_EQ(blocks.size(), 100u);
    int headings[4] = {};
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const float* d = &r[5 * i];
        const vesk::vector4& p = blocks[i]->getPosition();
        EXPECT_EQ(p.x, 1200 * (2 * d[1] - 1)) << "cube " << i;
        EXPECT_EQ(p.y, 1000 * (2 * d[0] - 1)) << "cube " << i;
        EXPECT_EQ(p.z, 600 * d[2] - 800) << "cube " << i;
        const float speed = 2 * d[4] + 1;
        const int heading = d[3] < 0.25f ? 0 : d[3] < 0.5f ? 1 : d[3] < 0.75f ? 2 : 3;
        ++headings[heading];
        const vesk::vector4 expected[4] = {{speed, 0, 0, 0}, {-speed, 0, 0, 0}, {0, speed, 0, 0}, {0, -speed, 0, 0}};
        EXPECT_EQ(blocks[i]->getVelocity(), expected[heading]) << "cube " << i;
        const vesk::Box& box = blocks[i]->getBox();
        EXPECT_EQ(box.maximum(), vesk::vector4(50, 50, 50, 1));
        EXPECT_EQ(box.minimum(), vesk::vector4(-50, -50, -50, 1));
    }
    // All four headings occur in a hundred cubes.
    for (int n : headings)
        EXPECT_GT(n, 5);
}

TEST_F(Stage2BackgroundTest, CubesMoveByHeadingAndScrollEveryFrame)
{
    start();
    setScrollVelocity(vesk::vector4(-0.75f, 0.25f, 0, 0));
    Background* background = new Background;
    std::vector<vesk::vector4> before;
    for (const auto& b : background->getBlocks())
        before.push_back(b->getPosition());
    step();
    const auto& blocks = background->getBlocks();
    int checked = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const vesk::vector4 expected = before[i] + blocks[i]->getVelocity() + vesk::vector4(-0.75f, 0.25f, 0, 0);
        // Away from the band's ends nothing wraps.
        if (expected.x < -1195 || expected.x > 1195 || expected.y < -995 || expected.y > 995)
            continue;
        EXPECT_EQ(blocks[i]->getPosition(), expected) << "cube " << i;
        ++checked;
    }
    EXPECT_GT(checked, 90);
}

struct WrapCase {
    const char* what;
    vesk::vector4 at, velocity, scroll, after;
};

class Stage2BackgroundWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Stage2BackgroundWrap, ACubeLeavingTheBandComesRoundOnTheOtherSide)
{
    const WrapCase& c = GetParam();
    vesk::Ref<Background::Block> block(new Background::Block(c.at, c.velocity));
    block->advance(c.scroll);
    EXPECT_EQ(block->getPosition(), c.after);
}

const vesk::vector4 still(0, 0, 0, 0);

INSTANTIATE_TEST_SUITE_P(
    Headings, Stage2BackgroundWrap,
    ::testing::Values(WrapCase{"minus x", {-1199, 10, -300, 1}, {-2, 0, 0, 0}, still, {1199, 10, -300, 1}},
                      WrapCase{"plus x", {1199, 10, -300, 1}, {2, 0, 0, 0}, still, {-1199, 10, -300, 1}},
                      WrapCase{"minus y", {5, -999, -300, 1}, {0, -2, 0, 0}, still, {5, 999, -300, 1}},
                      WrapCase{"plus y", {5, 999, -300, 1}, {0, 2, 0, 0}, still, {5, -999, -300, 1}},
                      WrapCase{"minus x on the edge stays", {-1198, 0, -300, 1}, {-2, 0, 0, 0}, still, {-1200, 0, -300, 1}},
                      WrapCase{"plus x with the scroll", {1199, 0, -300, 1}, {1, 0, 0, 0}, {0.5f, 0, 0, 0}, {-1199.5f, 0, -300, 1}},
                      // A slow +x cube under a faster left scroll, and a +y cube carried left.
                      WrapCase{"plus x outrun by the scroll", {-1199, 0, -300, 1}, {1, 0, 0, 0}, {-3, 0, 0, 0}, {1199, 0, -300, 1}},
                      WrapCase{"plus y carried across x", {-1199.5f, 0, -300, 1}, {0, 1, 0, 0}, {-1, 0, 0, 0}, {1199.5f, 1, -300, 1}}),
    [](const ::testing::TestParamInfo<WrapCase>& info) {
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST_F(Stage2BackgroundTest, CameraLooksDownFromTheUpperRightOfTheGameCameraTarget)
{
    start();
    Background* background = new Background;
    game_->getCamera()->setTarget(vesk::vector4(30, -20, 4, 1));
    background->placeCamera();
    EXPECT_EQ(background->getCamera().getPosition(), vesk::vector4(530, 580, 504, 1));
    EXPECT_EQ(background->getCamera().getTarget(), vesk::vector4(30, -20, -496, 1));
    EXPECT_EQ(background->getFog().getEnd(), 1500);
}

TEST_F(Stage2BackgroundTest, FadesInOverSixtyFramesAndIsGoneAfterItsFadeOut)
{
    expectFadesInAndOut();
}

} // namespace

} // namespace trenzel::test
