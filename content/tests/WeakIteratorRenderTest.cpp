// TRENZEL_TEST_DISPLAY: stage 5's families drawn under a real GL context: weak iterators in their
// guard rings (one with its spins reversed), a sliding iterator's row of parallel beams, a
// defender behind its shield firing its fence, moving grounds pushed into the field and a
// launcher shell's fan of missiles. Writes family-*.png to render-shots/ in the build folder.

#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/Missile.h"
#include "content/MoveGround.h"
#include "content/Shell.h"
#include "content/WeakIterator.h"
#include "content/tests/RenderFixture.h"
#include "player/Laser.h"

namespace trenzel::test {

namespace {

class WeakIteratorRenderTest : public ContentRenderTest {
protected:
    // Draws and saves the frame and answers how many pixels stand out of the clear colour.
    int shoot(const std::string& name)
    {
        frame();
        const std::string dir = std::string(TRENZEL_BINARY_DIR) + "/render-shots";
        ::mkdir(dir.c_str(), 0755);
        EXPECT_TRUE(saveBackBuffer(dir + "/family-" + name + ".png"));
        return lit(0, 0, 640, 480);
    }
    // The pixels of the last frame in the box that stand out of the clear colour.
    static int lit(int left, int top, int right, int bottom)
    {
        const std::vector<unsigned char> rgb = backBufferRGB(left, top, right, bottom);
        int lit = 0;
        for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
            if (rgb[i] + rgb[i + 1] + rgb[i + 2] > 120)
                ++lit;
        return lit;
    }
    WeakIterator* iteratorAt(const vesk::vector4& p)
    {
        auto* it = new WeakIterator;
        it->setPosition(p);
        return it;
    }
};

TEST_F(WeakIteratorRenderTest, IteratorsInTheirGuardRings)
{
    start();
    iteratorAt(vesk::vector4(-150, 40, 0, 1));
    iteratorAt(vesk::vector4(150, 40, 0, 1))->reverseSpin();
    step(40);
    // Each iterator and its ring light their own half of the screen.
    shoot("iteratorRings");
    EXPECT_GT(lit(0, 100, 320, 380), 3000);
    EXPECT_GT(lit(320, 100, 640, 380), 3000);
}

TEST_F(WeakIteratorRenderTest, ASlidingIteratorsRowOfParallelBeams)
{
    start();
    ship()->place(vesk::vector4(-60, -180, 0, 1));
    WeakIterator* it = iteratorAt(vesk::vector4(500, 250, 0, 1));
    it->setControler(new WeakIterator_Sliding(true));
    // Its row is fired at k = 280; the eighth bit fires 106 + 70 frames later.
    step(280 + 106 + 75);
    EXPECT_EQ(countOf<Laser>(), 8);
    EXPECT_GT(shoot("slidingBeams"), 20000);
}

TEST_F(WeakIteratorRenderTest, ADefenderBehindItsShieldFiringItsFence)
{
    start();
    ship()->place(vesk::vector4(40, -180, 0, 1));
    WeakIterator* it = iteratorAt(vesk::vector4(250, 320, 0, 1));
    it->setControler(new WeakIterator_Defense(true));
    // Arrived at 240, the fence begins 90 later; its sixth bit fires 60 + 70 frames on.
    step(240 + 90 + 60 + 75);
    EXPECT_EQ(countOf<Laser>(), 6);
    EXPECT_GT(shoot("defenceFiring"), 15000);
}

TEST_F(WeakIteratorRenderTest, MovingGroundsPushedIntoTheField)
{
    start();
    const float ys[3] = {140, 0, -140};
    const float pushes[3] = {-7, -5, -3};
    for (int i = 0; i < 3; ++i) {
        auto* g = new MoveGround(vesk::vector4(90, 35, 40, 0));
        g->setPosition(vesk::vector4(500, ys[i], 0, 1));
        g->setVelocity(vesk::vector4(pushes[i], 0, 0, 0));
    }
    step(60);
    EXPECT_GT(shoot("moveGrounds"), 10000);
}

TEST_F(WeakIteratorRenderTest, ALauncherShellsFanOfMissiles)
{
    start();
    auto* s = new Shell;
    s->setPosition(vesk::vector4(380, 60, 0, 1));
    s->setDirection(vesk::vector4(-1, 0, 0, 0));
    s->setControler(new Shell_Launcher(200, 5));
    step(120 + 30 + 70);
    EXPECT_EQ(countOf<Missile>(), 5);
    EXPECT_GT(shoot("launcherFan"), 1500);
}

} // namespace

} // namespace trenzel::test
