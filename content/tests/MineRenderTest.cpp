// TRENZEL_TEST_DISPLAY: the mines and what they leave drawn under a real GL context with the
// game's own media: a spiked mine, a gravity well and a burst, each lighting its own part of the
// picture, and the burst gone once it has faded. Writes mines-*.png to render-shots/ in the build
// folder for review.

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
    static void save(const std::string& name) { saveShot("mines-" + name); }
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
