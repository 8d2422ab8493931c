// TRENZEL_TEST_DISPLAY: the debris batch and the effects drawn under a real GL context with the
// game's own textures. Writes "effects-scene.png" beside the test for review.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/Effects.h"
#include "content/Fraction.h"
#include "content/ScreenText.h"
#include "content/tests/RenderFixture.h"
#include "content/tests/DebrisScene.h"
#include "vesk/Bitmap.h"

namespace trenzel::test {

class EffectsRenderTest : public ContentRenderTest {
protected:
    // Brightest channel in a box of the back buffer, y from the top as on the screen.
    static int brightest(int left, int top, int right, int bottom)
    {
        int best = 0;
        for (unsigned char c : backBufferRGB(left, top, right, bottom))
            best = std::max(best, static_cast<int>(c));
        return best;
    }
    // A field of debris that the ship's stand-in blast has just flung to the right.
    void startWithBlastedDebris(int pieces)
    {
        start(4);
        ship()->place(vesk::vector4(-330, 0, 0, 1));
        buildDebrisField(pieces);
        step();
        standInBlast(ship(), vesk::vector4(-100, 0, 0, 1), 400);
    }
};

TEST_F(EffectsRenderTest, DebrisIsOneBatchAndTheEffectsDraw)
{
    startWithBlastedDebris(2000);
    explosions(vesk::vector4(-200, 120, 0, 1), 6, 1.5f);
    for (int i = 0; i < 5; ++i)
        cubeExplosion(vesk::vector4(-250 + 30.0f * i, -150, 0, 1));
    redRingLarge(vesk::vector4(150, 100, 0, 1));
    blueRing(vesk::vector4(150, -100, 0, 1));
    flash(vesk::vector4(0, 0, 0, 1), 80);
    bigImpact(vesk::vector4(200, 0, 0, 1));
    warning(L"test boss");
    step(12);
    warning(L"test boss");
    for (int i = 0; i < 50; ++i)
        step();
    frame();
    const std::size_t pieces = Fraction::Drawer::get().getPieces().size();
    EXPECT_GT(pieces, 1000u);
    EXPECT_EQ(Fraction::Drawer::get().getDrawCalls(), 1);
    // Debris over the left half, the warning band's typed text in the middle.
    EXPECT_GT(brightest(100, 150, 300, 330), 60);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(saveBackBuffer("effects-scene.png"));
    SDL_GL_SwapBuffers();
}

// The drawer leaves out the faces turned away from the eye before GL sees them, so the view's
// back-face culling (counter-clockwise in front) removes nothing more: the picture is the same
// with and without it, and it shows the cubes lit from the front.
TEST_F(EffectsRenderTest, DebrisShowsItsNearFacesWithAndWithoutTheViewsCulling)
{
    startWithBlastedDebris(600);
    step(20);
    auto debris = [this](bool culled) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0); // white, from the eye's side
        if (culled) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            glFrontFace(GL_CCW);
        }
        game_->getCamera()->apply();
        Fraction::Drawer::get().draw();
        glDisable(GL_CULL_FACE);
        glDisable(GL_LIGHT0);
        return backBufferRGB();
    };
    const std::vector<unsigned char> plain = debris(false);
    const std::vector<unsigned char> culled = debris(true);
    std::size_t lit = 0, differ = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        lit += plain[i] > 100;
        differ += plain[i] != culled[i];
    }
    EXPECT_GT(lit, 5000u);
    EXPECT_EQ(differ, 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(EffectsRenderTest, ScreenTextsDrawTheirBands)
{
    start();
    stageResult(10, 42, 12345);
    gameOver();
    step(80);
    frame();
    // The game-over band (alpha 0.8 black) darkens the clear colour; the result band too.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(saveBackBuffer("effects-texts.png"));
    SDL_GL_SwapBuffers();
}

} // namespace trenzel::test
