#pragma once
// Content drawn under a real GL context with the game's own media: the window, a private copy of
// the resource archive (the manager writes members beside the archive while it loads them, and
// other tests read the build's directory meanwhile), one frame of the game, the back buffer.

#include "vesk/tests/GLTestWindow.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/tests/ContentFixture.h"
#include "media/Resource.h"
#include "vesk/Bitmap.h"
#include "vesk/tests/TempDir.h"

namespace trenzel::test {

class ContentRenderTest : public ContentTest {
protected:
    static void SetUpTestSuite()
    {
        vesk::test::openGLWindow();
        media_ = std::make_unique<vesk::test::TempDir>();
        std::filesystem::copy_file(std::string(TRENZEL_BINARY_DIR) + "/bin/resource/resource.rpk",
                                   *media_ / "resource.rpk");
    }
    static void TearDownTestSuite() { media_.reset(); }
    void SetUp() override
    {
        resource_ = new Resource(media_->path() + "/");
        Services::setResource(resource_.get());
        Services::setGraphics(true);
        glViewport(0, 0, vesk::test::windowWidth, vesk::test::windowHeight);
    }
    void TearDown() override
    {
        if (game_)
            game_->finish();
        game_.reset();
        Services::setResource(nullptr);
        resource_.reset();
    }
    // The game's draw pass over a dark blue clear, as the game screen sets it up.
    void frame()
    {
        glClearColor(0.05f, 0.05f, 0.1f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        game_->draw();
    }
    // The back buffer's RGB bytes in a box, y from the top as on the screen (rows bottom first).
    static std::vector<unsigned char> backBufferRGB(int left = 0, int top = 0, int right = 640, int bottom = 480)
    {
        std::vector<unsigned char> rgb(static_cast<std::size_t>((right - left) * (bottom - top) * 3));
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(left, 480 - bottom, right - left, bottom - top, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        return rgb;
    }
    // The back buffer as a PNG, top row first.
    static bool saveBackBuffer(const std::string& path)
    {
        std::vector<vesk::Bitmap::Pixel> pixels(640 * 480);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        vesk::Bitmap bitmap(640, 480);
        for (unsigned int y = 0; y < 480; ++y)
            for (unsigned int x = 0; x < 640; ++x) {
                bitmap(x, y) = pixels[(479 - y) * 640 + x];
                bitmap(x, y).a = 255;
            }
        return bitmap.save(path);
    }

    vesk::Ref<IResource> resource_;
    static inline std::unique_ptr<vesk::test::TempDir> media_;
};

} // namespace trenzel::test
