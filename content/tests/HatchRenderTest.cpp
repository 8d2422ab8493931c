// TRENZEL_TEST_DISPLAY: a large hatch drawn under a real GL context with the game's own media:
// its seven plates, the end plate sliding up as the door opens and back as it closes. Writes
// hatch-*.png to render-shots/ in the build folder for review.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/LargeHatch.h"
#include "content/tests/RenderFixture.h"

namespace trenzel::test {

namespace {

class HatchRenderTest : public ContentRenderTest {
protected:
    static void save(const std::string& name) { saveShot("hatch-" + name); }
    // Pixels of the two pictures that differ by more than a shade.
    static int differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
    {
        int n = 0;
        for (std::size_t i = 0; i + 2 < a.size(); i += 3)
            if (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 24)
                ++n;
        return n;
    }
};

TEST_F(HatchRenderTest, TheEndPlateSlidesOutAndBackOverTheDoorFrames)
{
    start();
    auto* hatch = new LargeHatch;
    // Seen from the side and above, so that the door's travel along the hatch's z shows.
    hatch->setPosition(vesk::vector4(-60, -20, 150, 1));
    hatch->setDirection(vesk::vector4(0.8f, 0.45f, -0.4f, 0));
    step();
    frame();
    save("closed");
    const std::vector<unsigned char> closed = backBufferRGB();
    SDL_GL_SwapBuffers();

    hatch->open();
    step(LargeHatch::doorFrames / 2);
    frame();
    const std::vector<unsigned char> half = backBufferRGB();
    SDL_GL_SwapBuffers();
    step(LargeHatch::doorFrames - LargeHatch::doorFrames / 2);
    EXPECT_FLOAT_EQ(hatch->getDoor(), 25.0f);
    frame();
    save("open");
    const std::vector<unsigned char> open = backBufferRGB();
    SDL_GL_SwapBuffers();

    hatch->close();
    step(LargeHatch::doorFrames);
    EXPECT_NEAR(hatch->getDoor(), 0.0f, 1e-5f);
    frame();
    const std::vector<unsigned char> shut = backBufferRGB();
    SDL_GL_SwapBuffers();

    // The door moves the picture, on its way and at its end; shut again, it is as it was.
    EXPECT_GT(differing(closed, half), 200);
    EXPECT_GT(differing(half, open), 200);
    EXPECT_LT(differing(closed, shut), 20);
}

} // namespace

} // namespace trenzel::test
