// TRENZEL_TEST_DISPLAY: stage 3's boss drawn under a real GL context with the game's own media:
// the rings arriving over the first rows of cells, the stream of cells with a sweep of beams in
// phase 1, the tilt of phase 2 with its solid cells, an aimed band of beams in phase 3, the
// break-up and the last frames of the death. Writes stage3boss-*.png to render-shots/ in the
// build folder for review.

#include <string>
#include <vector>

#include "content/stage3/Boss.h"
#include "content/stage3/BossParts.h"
#include "content/tests/RenderFixture.h"
#include "vesk/Bitmap.h"

namespace trenzel::test {

namespace {

using stage3::Boss;

class Stage3BossRenderTest : public ContentRenderTest {
protected:
    static void save(const std::string& name) { saveShot("stage3boss-" + name); }
    void shot(const std::string& name)
    {
        frame();
        save(name);
        SDL_GL_SwapBuffers();
    }
};

TEST_F(Stage3BossRenderTest, TheArenaAndTheBossDrawThroughThePhases)
{
    start(1);
    ship()->place(vesk::vector4(-200, -60, 0, 1));
    setScrollVelocity(Boss::arenaScroll);
    game_->setCameraRange(vesk::vector4(0, 50, 0, 0), vesk::vector4(0, -50, 0, 0));
    auto* boss = new Boss;
    step(200);
    shot("entry");
    // The rings stand at the right, in full view.
    EXPECT_GT(lit(420, 120, 600, 300), 1500);
    EXPECT_EQ(boss->getGuards().size(), static_cast<std::size_t>(Boss::innerGuards + Boss::outerGuards));

    step(40 + 460 + 100);
    shot("phase1-sweep");
    // The stream of cells fills the lower half of the field.
    EXPECT_GT(lit(0, 300, 640, 480), 3000);

    step(600);
    shot("phase1-arena");

    boss->getStageCore()->setLife(0.3f * boss->getMaxLife());
    step(160);
    shot("phase2");

    step(80 + 250 + 90);
    shot("phase3-band");

    step(1190 - 340 + 60);
    shot("phase3-radial");

    send().sendDestroy(nullptr, boss, DestroyMessage::NORMAL);
    step(250);
    shot("dying");
    // The clear-up took every cell: the lower left, out of the shine's way, is empty.
    EXPECT_LT(lit(0, 380, 160, 480), 200);
    step(140);
    shot("death");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace

} // namespace trenzel::test
