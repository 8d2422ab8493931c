// TRENZEL_TEST_DISPLAY: stage 1's boss drawn under a real GL context with the game's own media:
// its arms, core and generators through the phases and its HUD bars. Writes boss-*.png to
// boss-shots/ in the build folder for review.

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/stage1/Boss.h"
#include "content/stage1/BossCore.h"
#include "content/stage1/BossGenerator.h"
#include "content/tests/RenderFixture.h"
#include "vesk/Bitmap.h"

namespace trenzel::test {

namespace {

using stage1::Boss;

class BossRenderTest : public ContentRenderTest {
protected:
    // The back buffer's pixel, y from the top as on the screen.
    static vesk::Bitmap::Pixel pixel(int x, int y)
    {
        vesk::Bitmap::Pixel p;
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, 479 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &p);
        return p;
    }
    static void save(const std::string& name)
    {
        const std::string dir = std::string(TRENZEL_BINARY_DIR) + "/boss-shots";
        ::mkdir(dir.c_str(), 0755);
        EXPECT_TRUE(saveBackBuffer(dir + "/boss-" + name + ".png"));
    }
};

TEST_F(BossRenderTest, TheBossAndItsHudDrawThroughThePhases)
{
    start(1);
    ship()->place(vesk::vector4(-250, 0, 0, 1));
    auto* boss = new Boss;
    step(300);
    frame();
    save("entry");
    // The core bar is blue while the core is shut, over the dark band.
    const vesk::Bitmap::Pixel shut = pixel(300, 24);
    EXPECT_GT(shut.b, shut.r + 60);
    SDL_GL_SwapBuffers();

    step(420);
    for (int i = 0; i < 2; ++i)
        send().sendDamage(ship(), boss->getTarget(i), 1000.0f, nullptr);
    step(60);
    frame();
    save("open");
    // Open: the orange window bar under the core bar, and the core bar fading to white.
    const vesk::Bitmap::Pixel window = pixel(100, 27);
    EXPECT_GT(window.r, window.b + 60);
    const vesk::Bitmap::Pixel open = pixel(300, 24);
    EXPECT_GT(open.r, 110);
    EXPECT_LT(open.b, open.r + 30);
    SDL_GL_SwapBuffers();

    boss->getStageCore()->setLife(0.5f * boss->getMaxLife());
    step(700);
    frame();
    save("phase3");
    SDL_GL_SwapBuffers();

    send().sendDestroy(nullptr, boss, DestroyMessage::NORMAL);
    step(200);
    frame();
    save("death");
    SDL_GL_SwapBuffers();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace

} // namespace trenzel::test
