// TRENZEL_TEST_DISPLAY: the mines and what they leave drawn under a real GL context with the
// game's own media: a spiked mine, a gravity well and a burst, each lighting its own part of the
// picture, and the burst gone once it has faded. Writes mines-*.png to render-shots/ in the build
// folder for review.

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/Gravity.h"
#include "content/Mine.h"
#include "content/MineBurst.h"
#include "content/tests/RenderFixture.h"

namespace trenzel::test {

namespace {

class MineRenderTest : public ContentRenderTest {
protected:
    static void save(const std::string& name)
    {
        const std::string dir = std::string(TRENZEL_BINARY_DIR) + "/render-shots";
        ::mkdir(dir.c_str(), 0755);
        EXPECT_TRUE(saveBackBuffer(dir + "/mines-" + name + ".png"));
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
};

// Screen boxes: the camera looks at the origin, x to the right and y up.
TEST_F(MineRenderTest, MineWellAndBurstEachShowWhereTheyAre)
{
    start();
    // No ship near: the mine drifts only slowly toward the far one.
    auto* mine = new GravityMine;
    mine->setPosition(vesk::vector4(-180, 0, 0, 1));
    new Gravity(vesk::vector4(0, 0, 0, 1), 100);
    const unsigned burstId = (new MineBurst(vesk::vector4(180, 0, 0, 1), 35, 60))->getId();
    step(60);
    frame();
    save("all");
    // Left third the mine, middle the well, right third the burst.
    EXPECT_GT(lit(60, 190, 180, 290), 200);
    EXPECT_GT(lit(270, 190, 370, 290), 200);
    EXPECT_GT(lit(460, 190, 580, 290), 200);
    SDL_GL_SwapBuffers();

    step(MineBurst::fadeFrames + 1);
    EXPECT_EQ(game_->findObject(burstId), nullptr);
    frame();
    save("burst-gone");
    EXPECT_LT(lit(470, 200, 570, 280), 20);
    SDL_GL_SwapBuffers();
}

} // namespace

} // namespace trenzel::test
