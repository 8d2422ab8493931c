// TRENZEL_TEST_DISPLAY: stage 2's boss drawn under a real GL context with the game's own media:
// the corridor arriving while the boss glides in, the waves of phase 1 (fighters, a heavy fighter
// in its lane, bursts), the swing of phase 2,
// the mines of phase 3 and the death. Writes stage2boss-*.png to render-shots/ in the build
// folder for review.

#include <string>
#include <vector>

#include "content/stage2/Boss.h"
#include "content/stage2/BossCore.h"
#include "content/tests/RenderFixture.h"
#include "vesk/Bitmap.h"

namespace trenzel::test {

namespace {

using stage2::Boss;

class Stage2BossRenderTest : public ContentRenderTest {
protected:
    static vesk::Bitmap::Pixel pixel(int x, int y)
    {
        vesk::Bitmap::Pixel p;
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, 479 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &p);
        return p;
    }
    // Of the box's lit pixels, how many are bluer than they are red.
    static int blue(int left, int top, int right, int bottom)
    {
        const std::vector<unsigned char> rgb = backBufferRGB(left, top, right, bottom);
        int n = 0;
        for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
            if (rgb[i + 2] > rgb[i] + 40)
                ++n;
        return n;
    }
    static void save(const std::string& name) { saveShot("stage2boss-" + name); }
    void shot(const std::string& name)
    {
        frame();
        save(name);
    }
};

TEST_F(Stage2BossRenderTest, TheCorridorAndTheBossDrawThroughThePhases)
{
    start(1);
    ship()->place(vesk::vector4(-200, 0, 0, 1));
    setScrollVelocity(vesk::vector4(0, 0, 0, 0));
    auto* boss = new Boss;
    step(400);
    shot("entry");
    // The corridor's roof and floor run along the top and bottom edges.
    EXPECT_GT(lit(0, 30, 640, 60), 2000);
    EXPECT_GT(lit(0, 420, 640, 460), 2000);
    SDL_GL_SwapBuffers();

    step(80 + 110);
    shot("wave1");
    // The blue core at home on the right.
    EXPECT_GT(blue(520, 210, 590, 270), 300);
    SDL_GL_SwapBuffers();

    step(140);
    shot("heavy");
    // The heavy fighter waits in the upper lane, left of the boss.
    EXPECT_GT(lit(300, 120, 460, 230), 2000);
    SDL_GL_SwapBuffers();

    step(Boss::wave1End - 250 + 100);
    shot("wave2");
    SDL_GL_SwapBuffers();

    boss->getStageCore()->setLife(0.4f * boss->getMaxLife());
    step(150);
    shot("phase2");
    SDL_GL_SwapBuffers();

    step(150 + 340);
    shot("phase3");
    SDL_GL_SwapBuffers();

    send().sendDestroy(nullptr, boss, DestroyMessage::NORMAL);
    step(300);
    shot("dying");
    SDL_GL_SwapBuffers();
    step(105);
    shot("death");
    SDL_GL_SwapBuffers();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace

} // namespace trenzel::test
