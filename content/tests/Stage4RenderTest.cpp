// TRENZEL_TEST_DISPLAY: stage 4's background under a real GL context with the game's own media:
// black when made, its stacks and bands of tilted boxes once faded in, far ones sent first, with
// shaders their line textures lit and trailing (and none of that with "simplebg"), and its line
// textures painted 128 × 64 with walks that keep mostly along x. Writes stage4-*.png to
// render-shots/ in the build folder for review.

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/tests/RenderFixture.h"
#include "render/Stage4Background.h"
#include "vesk/FrameBufferObject.h"

namespace trenzel::test {

namespace {

using stage4::Background;

class Stage4RenderTest : public StageLookTest {
protected:
    static void save(const std::string& name) { StageLookTest::save("stage4-" + name); }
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
    const std::vector<unsigned char> rgb = backBufferRGB(0, 0, 640, 480);
    int darkest = 765;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
        darkest = std::min(darkest, rgb[i] + rgb[i + 1] + rgb[i + 2]);
    EXPECT_LE(darkest, 3);
    // Sent far first.
    const vesk::vector4 eye = background->getCamera().getPosition();
    const auto& order = background->getDrawOrder();
    ASSERT_EQ(order.size(), 320u);
    auto distance = [&eye](Background::Block* b) {
        const vesk::vector4 d = b->getPosition() - eye;
        return d.x * d.x + d.y * d.y + d.z * d.z;
    };
    for (std::size_t i = 1; i < order.size(); ++i)
        ASSERT_GE(distance(order[i - 1]), distance(order[i])) << "place " << i;
    SDL_GL_SwapBuffers();

    config_->setShader(true);
    const int shaderFrames = 120;
    for (int i = 0; i < shaderFrames; ++i) {
        step();
        frame();
        if (i < shaderFrames - 1)
            SDL_GL_SwapBuffers();
    }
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

// Painted pixels with a painted neighbour to the right, and above, over a texture: a line along
// x of width 3 makes three of the first for two of the second, a line along y the other way.
struct Runs {
    long across = 0;
    long up = 0;
    void add(PaintedLineTexture& texture, int width, int height)
    {
        vesk::FrameBufferObject& buffer = texture.getBuffer();
        const int stride = buffer.getAllocatedWidth();
        std::vector<unsigned char> alpha(static_cast<std::size_t>(stride * buffer.getAllocatedHeight()), 0);
        texture.bind();
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, alpha.data());
        texture.unbind();
        auto painted = [&](int x, int y) { return alpha[static_cast<std::size_t>(y * stride + x)] > 128; };
        // Painted at the corner the walks start from (screen pixels put it in the top row).
        EXPECT_TRUE(painted(1, height - 2));
        int count = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (!painted(x, y))
                    continue;
                ++count;
                across += x + 1 < width && painted(x + 1, y);
                up += y + 1 < height && painted(x, y + 1);
            }
        // Lines, not a filled texture.
        EXPECT_GT(count, 200);
        EXPECT_LT(count, width * height / 2);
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
