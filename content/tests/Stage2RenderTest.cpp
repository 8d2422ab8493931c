// TRENZEL_TEST_DISPLAY: stage 2's background and its lit ground under a real GL context with the
// game's own media: black when made, its cubes once faded in, gone after its fade out; the
// falling pieces drawn by the lit-ground drawer as plain boxes with shaders off, and with their
// line patterns glowing and trailing with shaders on. Writes stage2-*.png to render-shots/ in
// the build folder for review.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/stage2/FallGround.h"
#include "content/stage2/LightGroundDrawer.h"
#include "content/tests/RenderFixture.h"
#include "render/Stage2Background.h"

namespace trenzel::test {

namespace {

using namespace stage2;

class Stage2RenderTest : public StageLookTest {
protected:
    static void save(const std::string& name) { saveShot("stage2-" + name); }
    Background* findBackground()
    {
        for (const auto& e : game_->getObjects())
            if (auto* b = dynamic_cast<Background*>(e.second); b && !b->isKilled())
                return b;
        return nullptr;
    }
    void still()
    {
        setScrollVelocity(vesk::vector4(0, 0, 0, 0));
    }
};

TEST_F(Stage2RenderTest, BackgroundIsBlackFirstShowsItsCubesAfterSixtyFramesAndGoesAfterItsFadeOut)
{
    start();
    Background* background = new Background;
    // The draw list is made by the step: its first frame is the one after its first step.
    step();
    frame();
    save("fading-in");
    const Light first = light(0, 0, 640, 480);
    EXPECT_LT(first.share, 0.01);
    EXPECT_LT(first.sum / (640 * 480), 6);
    SDL_GL_SwapBuffers();

    step(59);
    frame();
    save("background");
    const Light shown = light(0, 0, 640, 480);
    EXPECT_GT(shown.share, 0.1);
    SDL_GL_SwapBuffers();

    background->fadeOut();
    step(240);
    frame();
    save("fading-out");
    const Light half = light(0, 0, 640, 480);
    EXPECT_LT(half.sum, shown.sum * 0.75);
    EXPECT_GT(half.sum, first.sum);
    SDL_GL_SwapBuffers();
    step(241);
    EXPECT_EQ(findBackground(), nullptr);
}

TEST_F(Stage2RenderTest, LitGroundIsPlainWithoutShadersAndGlowsWithThem)
{
    start();
    new Background;
    // A floor of pieces dropped into the lower half, and one slab on the ceiling.
    const float xs[] = {-260, -150, -20, 110, 240};
    for (int i = 0; i < 5; ++i) {
        FallPiece* piece = i % 2 ? static_cast<FallPiece*>(new MiniFallGround) : new FallGround;
        piece->setPosition(vesk::vector4(xs[i], 100.0f + 40.0f * i, 0, 1));
    }
    auto* block = new MiniFallBlock;
    block->setPosition(vesk::vector4(0, 150, 0, 1));
    block->setRestHeight(-100);
    auto* ceiling = new FallGround;
    ceiling->setPosition(vesk::vector4(120, 0, 0, 1));
    ceiling->setRestHeight(200);
    still();
    step(400);
    LightGroundDrawer& drawer = LightGroundDrawer::get();
    ASSERT_EQ(drawer.getPieces().size(), 7u);
    for (BasicGround* g : drawer.getPieces())
        ASSERT_TRUE(static_cast<FallPiece*>(g)->isSettled());

    frame();
    save("ground-plain");
    EXPECT_FALSE(drawer.drewShaderPath());
    const Light plain = light(0, 300, 640, 480);
    const Light plainCeiling = light(330, 45, 530, 75);
    EXPECT_GT(plain.share, 0.05);
    EXPECT_GT(plainCeiling.share, 0.9);
    SDL_GL_SwapBuffers();

    config_->setShader(true);
    for (int i = 0; i < 30; ++i) {
        step();
        frame();
        if (i < 29)
            SDL_GL_SwapBuffers();
    }
    save("ground-glow");
    EXPECT_TRUE(drawer.drewShaderPath());
    EXPECT_EQ(drawer.getShaderFrames(), 30);
    // The patterns light up in green on the floor and on the ceiling slab. They are walks of the
    // line generator, new each run: over a dozen runs the floor gained 145,000 to 245,000 and
    // the ceiling 12,000 to 32,000 of this measure.
    const Light glowing = light(0, 300, 640, 480);
    EXPECT_GT(glowing.green, plain.green + 40000);
    EXPECT_GT(light(330, 45, 530, 75).green, plainCeiling.green + 3000);
    SDL_GL_SwapBuffers();

    config_->setSimpleBg(true);
    step();
    frame();
    EXPECT_FALSE(drawer.drewShaderPath());
    SDL_GL_SwapBuffers();
    config_->setSimpleBg(false);
}

} // namespace

} // namespace trenzel::test
