// TRENZEL_TEST_DISPLAY: the last boss's background under a real GL context with the game's own
// media: black when made, its boxes out of a fog that opens, far ones sent first, with shaders
// their lines lit and trailing, brighter at the core's full life than when it is nearly empty,
// a glowing box where a scene asks for one, and enemies over it. Writes stage5-*.png to
// render-shots/ in the build folder for review.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/HeavyFighter.h"
#include "content/HeavyFighterControlers.h"
#include "content/LaserTurret.h"
#include "content/Zab.h"
#include "content/tests/RenderFixture.h"
#include "render/LineWalks.h"
#include "render/Stage5Background.h"
#include "world/Globals.h"

namespace trenzel::test {

namespace {

using stage5::Background;

class Stage5BackgroundRenderTest : public StageLookTest {
protected:
    static void save(const std::string& name) { saveShot("stage5-" + name); }
    // The core's life as the boss hands it on: l of m.
    static void setLife(Background& background, float share)
    {
        background.setAgitation(1 + (1 - share));
        background.setBrightness(1 + 1.2f * share);
    }
    // Summed amount by which red stands above green and blue.
    static double redness(int left, int top, int right, int bottom)
    {
        const std::vector<unsigned char> rgb = backBufferRGB(left, top, right, bottom);
        double red = 0;
        for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
            red += std::max(0.0, rgb[i] - (rgb[i + 1] + rgb[i + 2]) / 2.0);
        return red;
    }
};

TEST_F(Stage5BackgroundRenderTest, BlackFirstThenBoxesOutOfTheFogPlainAndGlowingByTheCoresLife)
{
    start();
    Background* background = new Background;
    step();
    frame();
    save("fading-in");
    EXPECT_LT(light(0, 0, 640, 480).share, 0.01);
    SDL_GL_SwapBuffers();

    run(59);
    save("plain-fog-closed");
    EXPECT_FALSE(background->drewShaderPath());
    const Light early = light(0, 0, 640, 480);
    EXPECT_GT(early.share, 0.02);
    SDL_GL_SwapBuffers();

    run(540);
    save("plain");
    const Light plain = light(0, 0, 640, 480);
    std::printf("plain: share %.3f with the fog closed, %.3f open\n", early.share, plain.share);
    // The fog has opened on the hall.
    EXPECT_GT(plain.share, early.share * 1.5);
    // The frame's own clear colour is gone: between the boxes the screen is black.
    EXPECT_LE(darkest(), 3);
    ASSERT_TRUE(sentFarFirst(*background, 200));
    SDL_GL_SwapBuffers();

    config_->setShader(true);
    const int shaderFrames = 120;
    setLife(*background, 1);
    run(shaderFrames);
    save("glow-full-life");
    EXPECT_TRUE(background->drewShaderPath());
    EXPECT_EQ(background->getShaderFrames(), shaderFrames);
    const Light full = light(0, 0, 640, 480);
    SDL_GL_SwapBuffers();

    setLife(*background, 0.1f);
    run(shaderFrames);
    save("glow-low-life");
    const Light low = light(0, 0, 640, 480);
    SDL_GL_SwapBuffers();

    config_->setSimpleBg(true);
    frame();
    save("simple");
    EXPECT_FALSE(background->drewShaderPath());
    EXPECT_EQ(background->getShaderFrames(), 2 * shaderFrames);
    const Light simple = light(0, 0, 640, 480);
    std::printf("light: simple %.0f, glowing at full life %.0f, at low life %.0f\n", simple.sum, full.sum, low.sum);
    // The lit lines, their trails and the glow add to the plain boxes, and more so at full life.
    EXPECT_GT(low.sum, simple.sum * 1.04);
    EXPECT_GT(full.sum, low.sum * 1.1);
    SDL_GL_SwapBuffers();

    // Without shaders the hall darkens with the core's life too.
    config_->setShader(false);
    config_->setSimpleBg(false);
    frame();
    save("plain-low-life");
    EXPECT_FALSE(background->drewShaderPath());
    const Light plainLow = light(0, 0, 640, 480);
    SDL_GL_SwapBuffers();
    setLife(*background, 1);
    frame();
    const Light plainFull = light(0, 0, 640, 480);
    std::printf("plain light: full life %.0f, low life %.0f\n", plainFull.sum, plainLow.sum);
    EXPECT_GT(plainFull.sum, plainLow.sum * 1.5);
    SDL_GL_SwapBuffers();
}

// Painted pixels, and those with a painted neighbour to the right and above, summed over textures.
struct Runs {
    long across = 0;
    long up = 0;
    long painted = 0;
    void add(PaintedLineTexture& texture, int width, int height)
    {
        const PaintedTexels texels(texture, width, height);
        painted += texels.count;
        across += texels.across;
        up += texels.up;
    }
    double ratio() const { return static_cast<double>(up) / static_cast<double>(across); }
};

// 64 × 128 like the title's; after a turn the walks keep along x one time in three, so they run
// mostly down the tall texture.
TEST_F(Stage5BackgroundRenderTest, LineTexturesAreTallWithWalksRunningMostlyDown)
{
    const int textures = 64;
    Runs stage5Runs, swappedRuns;
    for (int n = 0; n < textures; ++n) {
        vesk::Ref<Background::LineTexture> texture(new Background::LineTexture);
        ASSERT_EQ(texture->getBuffer().getWidth(), 64);
        ASSERT_EQ(texture->getBuffer().getHeight(), 128);
        stage5Runs.add(*texture, 64, 128);
        vesk::Ref<PaintedLineTexture> swapped(
            new PaintedLineTexture(64, 128, LineWalkRule{0.35f, vesk::vector2(0, 1), vesk::vector2(1, 0)}));
        swappedRuns.add(*swapped, 64, 128);
    }
    std::printf("line textures, up / across: stage 5 %.2f, odds swapped %.2f\n", stage5Runs.ratio(),
                swappedRuns.ratio());
    // Lines, not filled textures.
    EXPECT_GT(stage5Runs.painted, textures * 200);
    EXPECT_LT(stage5Runs.painted, textures * 64 * 128 / 2);
    EXPECT_GT(stage5Runs.ratio(), 1.0);
    EXPECT_GT(stage5Runs.ratio(), swappedRuns.ratio() * 1.05);
}

TEST_F(Stage5BackgroundRenderTest, AGlowingBoxShowsItsEmission)
{
    start();
    Background* background = new Background;
    run(300);
    const double without = redness(0, 0, 640, 480);
    SDL_GL_SwapBuffers();
    // The column, as a scene might light it up when the core is hit.
    for (std::size_t i = 0; i < static_cast<std::size_t>(Background::columnBlocks); ++i)
        background->setBlockEmission(i, vesk::vector4(0.9f, 0.15f, 0.1f, 1));
    frame();
    save("emission-plain");
    const double plain = redness(0, 0, 640, 480);
    SDL_GL_SwapBuffers();

    config_->setShader(true);
    run(60);
    save("emission-glow");
    const double glowing = redness(0, 0, 640, 480);
    std::printf("redness: none %.0f, emission plain %.0f, with shaders %.0f\n", without, plain, glowing);
    EXPECT_GT(plain, without * 2 + 10000);
    EXPECT_GT(glowing, without * 2 + 10000);
    SDL_GL_SwapBuffers();
}

// What the fight puts in front of the hall must stay readable: a heavy fighter firing its
// missiles, zabs, a laser turret's beam.
TEST_F(Stage5BackgroundRenderTest, EnemiesAndShotsStandOutInFrontOfIt)
{
    start();
    Background* background = new Background;
    config_->setShader(true);
    run(300);
    auto* turret = new LaserTurret;
    turret->setParent(Globals::getInstance());
    turret->setPosition(vesk::vector4(-280, -170, 0, 1));
    turret->setDirection(vesk::vector4(1, 0, 0, 0));
    turret->setControler(new LaserTurret_Normal);
    const int heavyFrames = HeavyFighter_Missiles::glideFrames + 30 + 15;
    // The turret fires from its frame 120 on.
    run(std::max(1, 160 - heavyFrames));
    auto* h = new HeavyFighter;
    h->setPosition(vesk::vector4(-500, 0, 0, 1));
    h->setDirection(vesk::vector4(1, 0, 0, 0));
    h->setControler(new HeavyFighter_Missiles);
    for (int i = 0; i < 3; ++i) {
        auto* z = new Zab;
        z->setPosition(vesk::vector4(-300.0f + 150.0f * i, 150.0f - 40.0f * i, 0, 1));
        z->setControler(new Zab_Straight(vesk::vector4(1, -0.5f, 0, 0)));
    }
    run(heavyFrames);
    save("enemies-full-life");
    // The fighter stands at x = −100, left of the middle.
    const Light fighter = light(150, 180, 330, 300);
    EXPECT_GT(fighter.share, 0.2);
    SDL_GL_SwapBuffers();
    setLife(*background, 0.05f);
    run(30);
    save("enemies-low-life");
    SDL_GL_SwapBuffers();
}

} // namespace

} // namespace trenzel::test
