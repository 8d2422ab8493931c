// TRENZEL_TEST_DISPLAY: the turtle under a real GL context with the game's own media: its shell
// of plates, forts and core in the middle of the field, a fort's barrel glowing as it takes aim
// at the ship at the lower left, and its Blaster on the way there. Writes turtle-*.png to
// render-shots/ in the build folder for review.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/Turtle.h"
#include "content/tests/RenderFixture.h"
#include "player/Blaster.h"

namespace trenzel::test {

namespace {

class TurtleRenderTest : public ContentRenderTest {
protected:
    void TearDown() override
    {
        ContentRenderTest::TearDown();
        resetWorld();
    }
    static void save(const std::string& name) { saveShot("turtle-" + name); }
    // Pixels of the box brighter than the clear colour by more than a shade, and of them the
    // ones where red leads (the aiming glow, the Blaster's fire).
    static int lit(int left, int top, int right, int bottom, bool reddish = false)
    {
        const std::vector<unsigned char> rgb = backBufferRGB(left, top, right, bottom);
        int n = 0;
        for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
            if (rgb[i] + rgb[i + 1] + rgb[i + 2] > 60 && (!reddish || rgb[i] > rgb[i + 2] + 40))
                ++n;
        return n;
    }
};

// Screen boxes: the camera looks at the origin, x to the right and y up, about a unit a pixel.
TEST_F(TurtleRenderTest, ShellInTheFieldGlowsAsItAimsAndItsShotHeadsForTheShip)
{
    start();
    setScrollVelocity(vesk::vector4(0, 0, 0, 0));
    ship()->place(vesk::vector4(-220, -150, 0, 1));
    auto* turtle = new Turtle;
    turtle->setPosition(vesk::vector4(360, 60, 0, 1));
    turtle->setDirection(vesk::vector4(-1, 0, 0, 0));
    turtle->setControler(new Turtle_Wait(250, false));
    ArmorShip::Fort* first = nullptr;
    for (ArmorShip::Fort* f : turtle->getForts())
        if (!first || f->getCountdown() < first->getCountdown())
            first = f;
    ASSERT_NE(first, nullptr);
    // Just before the first shot, the barrel at its brightest.
    while (first->getCountdown() > 3)
        step();
    ASSERT_TRUE(first->isAiming());
    frame();
    save("aiming");
    // The shell fills the middle right of the screen: 200 wide about (110, 60).
    EXPECT_GT(lit(330, 100, 520, 260), 6000);
    EXPECT_GT(lit(330, 100, 520, 260, true), 30);
    SDL_GL_SwapBuffers();

    step(80);
    frame();
    save("firing");
    int blasters = 0;
    for (const auto& e : game_->getObjects())
        if (auto* b = dynamic_cast<Blaster*>(e.second); b && !b->isKilled())
            ++blasters;
    EXPECT_GE(blasters, 1);
    // The shot is on its way down and to the left of the shell, towards the ship.
    EXPECT_GT(lit(200, 180, 400, 330, true), 40);
    SDL_GL_SwapBuffers();
}

} // namespace

} // namespace trenzel::test
