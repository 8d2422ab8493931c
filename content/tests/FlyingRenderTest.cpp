// TRENZEL_TEST_DISPLAY: the heavy fighter, the missiles and the missile shells drawn under a real
// GL context with the game's own media. Writes flying-*.png to render-shots/ in the build folder
// for review.

#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/HeavyFighter.h"
#include "content/tests/RenderFixture.h"

namespace trenzel::test {

namespace {

class FlyingRenderTest : public ContentRenderTest {
protected:
    static void save(const std::string& name)
    {
        const std::string dir = std::string(TRENZEL_BINARY_DIR) + "/render-shots";
        ::mkdir(dir.c_str(), 0755);
        EXPECT_TRUE(saveBackBuffer(dir + "/flying-" + name + ".png"));
    }
    // Pixels of the box brighter than the clear colour by more than a shade.
    static int lit(int left, int top, int right, int bottom)
    {
        const std::vector<unsigned char> rgb = backBufferRGB(left, top, right, bottom);
        int n = 0;
        for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
            if (rgb[i] + rgb[i + 1] + rgb[i + 2] > 60)
                ++n;
        return n;
    }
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

} // namespace

} // namespace trenzel::test
