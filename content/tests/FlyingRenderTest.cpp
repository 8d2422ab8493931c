// TRENZEL_TEST_DISPLAY: the heavy fighter, the missiles and the missile shells drawn under a real
// GL context with the game's own media. Writes flying-*.png to render-shots/ in the build folder
// for review.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/Gravity.h"
#include "content/HeavyFighter.h"
#include "content/HeavyFighterControlers.h"
#include "content/MineBurst.h"
#include "content/Missile.h"
#include "content/Shell.h"
#include "content/tests/RenderFixture.h"

namespace trenzel::test {

namespace {

class FlyingRenderTest : public ContentRenderTest {
protected:
    static void save(const std::string& name) { saveShot("flying-" + name); }
    // Pixels of the box where red clearly leads (the flames).
    static int warm(int left, int top, int right, int bottom)
    {
        const std::vector<unsigned char> rgb = backBufferRGB(left, top, right, bottom);
        int n = 0;
        for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
            if (rgb[i] > 120 && rgb[i] > rgb[i + 2] + 40)
                ++n;
        return n;
    }
};

// Screen boxes: the camera looks at the origin, x to the right and y up.
TEST_F(FlyingRenderTest, AHeavyFighterShowsItsPartsAndFlamesWhereTheyAre)
{
    start();
    auto* h = new HeavyFighter;
    h->setPosition(vesk::vector4(0, 0, 0, 1));
    h->setDirection(vesk::vector4(-1, 0, 0, 0));
    step();
    frame();
    save("heavy");
    // Facing left: the nose to the left of the middle, the flames of the arms to the right.
    EXPECT_GT(lit(200, 220, 300, 260), 500);
    EXPECT_GT(warm(380, 160, 480, 320), 100);
    SDL_GL_SwapBuffers();
}

// The first volley: side missiles swinging ahead, arm missiles swinging back and out; then all
// of them burning to the right with their trails.
TEST_F(FlyingRenderTest, AHeavyFighterFiresItsMissiles)
{
    start();
    auto* h = new HeavyFighter;
    h->setPosition(vesk::vector4(-500, 0, 0, 1));
    h->setDirection(vesk::vector4(1, 0, 0, 0));
    h->setControler(new HeavyFighter_Missiles);
    step(HeavyFighter_Missiles::glideFrames + 30 + 15);
    frame();
    save("heavy-firing");
    // The fighter stands at x = −100; its four missiles are around it.
    EXPECT_GT(warm(120, 150, 360, 330), 300);
    SDL_GL_SwapBuffers();

    step(60);
    frame();
    save("missiles-flying");
    // The first volley has flown ahead of the fighter, flames and trails behind the bodies; the
    // second is just leaving.
    EXPECT_GT(warm(330, 150, 640, 330), 300);
    SDL_GL_SwapBuffers();
}

TEST_F(FlyingRenderTest, AShellOpensAndLaunchesAGravityMissile)
{
    start();
    ship(0)->place(vesk::vector4(250, -100, 0, 1));
    auto* s = new Shell;
    s->setPosition(vesk::vector4(-200, 60, 0, 1));
    s->setDirection(vesk::vector4(1, 0, 0, 0));
    s->setControler(new Shell_GravityMissile(90));
    // Dash 30 frames, aim 60 (opening at the 30th), the missile at 91.
    step(30 + 60 + 12);
    frame();
    save("shell-open");
    EXPECT_GT(lit(100, 120, 300, 240), 800);
    EXPECT_GT(warm(100, 120, 360, 260), 100);
    SDL_GL_SwapBuffers();
}

TEST_F(FlyingRenderTest, BurstAndGravityMissilesLeaveTheirMarks)
{
    start();
    auto* burst = new BurstMissile;
    burst->setPosition(vesk::vector4(-150, 0, 0, 1));
    auto* gravity = new GravityMissile;
    gravity->setPosition(vesk::vector4(150, 0, 0, 1));
    step(5);
    getMessageServer()->sendDestroy(nullptr, burst, DestroyMessage::NORMAL);
    getMessageServer()->sendDestroy(nullptr, gravity, DestroyMessage::NORMAL);
    step(40);
    frame();
    save("missiles-gone");
    // The burst left of the middle, the well (radius 200, fading in) right of it.
    EXPECT_GT(lit(140, 190, 240, 290), 1000);
    EXPECT_GT(lit(400, 170, 520, 310), 1000);
    SDL_GL_SwapBuffers();
}

} // namespace

} // namespace trenzel::test
