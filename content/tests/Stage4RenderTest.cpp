// TRENZEL_TEST_DISPLAY: stage 4's background under a real GL context with the game's own media:
// black when made, its stacks and bands of tilted boxes once faded in, far ones sent first, with
// shaders their line textures lit and trailing (and none of that with "simplebg"), and its line
// textures painted 128 × 64 with walks that keep mostly along x. Writes stage4-*.png to
// render-shots/ in the build folder for review.

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "content/tests/RenderFixture.h"
#include "render/Stage4Background.h"

namespace trenzel::test {

namespace {

using stage4::Background;

class Stage4RenderTest : public StageLookTest {
protected:
    static void save(const std::string& name) { saveShot("stage4-" + name); }
};

TEST_F(Stage4RenderTest, BackgroundIsBlackFirstThenItsBoxesPlainWithoutShadersAndGlowingWithThem)
{
    start();
    setScrollVelocity(vesk::vector4(-1, 0, 0, 0));
    Background* background = new Background;
    step();
    frame();
    save("fading-in");
    EXPECT_LT(light(0, 0, 640, 480).share, 0.01);
    SDL_GL_SwapBuffers();

    step(59);
    frame();
    save("background-plain");
    EXPECT_FALSE(background->drewShaderPath());
    const Light plain = light(0, 0, 640, 480);
    EXPECT_GT(plain.share, 0.1);
    // The frame's own clear colour is gone: between the boxes the screen is black.
    EXPECT_LE(darkest(), 3);
    ASSERT_TRUE(sentFarFirst(*background, 320));
    SDL_GL_SwapBuffers();

    config_->setShader(true);
    const int shaderFrames = 120;
    run(shaderFrames);
    save("background-glow");
    EXPECT_TRUE(background->drewShaderPath());
    EXPECT_EQ(background->getShaderFrames(), shaderFrames);
    const Light glowing = light(0, 0, 640, 480);
    SDL_GL_SwapBuffers();

    config_->setSimpleBg(true);
    frame();
    save("background-simple");
    EXPECT_FALSE(background->drewShaderPath());
    EXPECT_EQ(background->getShaderFrames(), shaderFrames);
    const Light simple = light(0, 0, 640, 480);
    // The lit lines, their trails and the glow add to the plain boxes.
    EXPECT_GT(glowing.sum, simple.sum * 1.04);
    SDL_GL_SwapBuffers();
}

// Painted pixels with a painted neighbour to the right, and above, summed over textures.
struct Runs {
    long across = 0;
    long up = 0;
    void add(PaintedLineTexture& texture, int width, int height)
    {
        const PaintedTexels texels(texture, width, height);
        // Painted at the corner the walks start from (screen pixels put it in the top row).
        EXPECT_TRUE(texels.painted(1, height - 2));
        // Lines, not a filled texture.
        EXPECT_GT(texels.count, 200);
        EXPECT_LT(texels.count, width * height / 2);
        across += texels.across;
        up += texels.up;
    }
    double ratio() const { return static_cast<double>(across) / static_cast<double>(up); }
};

TEST_F(Stage4RenderTest, LineTexturesAreWalksFromTheCornerMostlyAlongX)
{
    const int textures = 32;
    Runs stage4Runs, swappedRuns;
    for (int n = 0; n < textures; ++n) {
        vesk::Ref<Background::LineTexture> texture(new Background::LineTexture);
        ASSERT_EQ(texture->getBuffer().getWidth(), 128);
        ASSERT_EQ(texture->getBuffer().getHeight(), 64);
        stage4Runs.add(*texture, 128, 64);
        // The same walks with the turns' odds the other way round: down two turns in three.
        vesk::Ref<PaintedLineTexture> swapped(
            new PaintedLineTexture(128, 64, LineWalkRule{0.35f, vesk::vector2(1, 0), vesk::vector2(0, 1)}));
        swappedRuns.add(*swapped, 128, 64);
    }
    std::printf("line textures, across / up: stage 4 %.2f, odds swapped %.2f\n", stage4Runs.ratio(),
                swappedRuns.ratio());
    EXPECT_GT(stage4Runs.ratio(), 1.0);
    EXPECT_GT(stage4Runs.ratio(), swappedRuns.ratio() * 1.05);
}

} // namespace

} // namespace trenzel::test
