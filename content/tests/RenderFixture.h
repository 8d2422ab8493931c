#pragma once
// Content drawn under a real GL context with the game's own media: the window, a private copy of
// the resource archive (the manager writes members beside the archive while it loads them, and
// other tests read the build's directory meanwhile), one frame of the game, the back buffer.

#include "vesk/tests/GLTestWindow.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/tests/ContentFixture.h"
#include "media/Resource.h"
#include "render/LineWalks.h"
#include "vesk/Bitmap.h"
#include "vesk/FrameBufferObject.h"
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
    // The back buffer as render-shots/<file>.png in the build folder, for review.
    static void saveShot(const std::string& file)
    {
        const std::string dir = std::string(TRENZEL_BINARY_DIR) + "/render-shots";
        ::mkdir(dir.c_str(), 0755);
        EXPECT_TRUE(saveBackBuffer(dir + "/" + file + ".png"));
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

    vesk::Ref<IResource> resource_;
    static inline std::unique_ptr<vesk::test::TempDir> media_;
};

// A stage's look drawn with the configuration's shader settings, which go back to off, with the
// world's vectors, after each test.
class StageLookTest : public ContentRenderTest {
protected:
    void TearDown() override
    {
        config_->setShader(false);
        config_->setSimpleBg(false);
        ContentRenderTest::TearDown();
        resetWorld();
    }
    // n frames, each drawn, the last one left in the back buffer.
    void run(int n)
    {
        for (int i = 0; i < n; ++i) {
            step();
            frame();
            if (i < n - 1)
                SDL_GL_SwapBuffers();
        }
    }
    // A box of the back buffer: its summed brightness, its share of pixels brighter than the dark
    // blue clear, and the summed amounts by which green and blue stand above the other two.
    struct Light {
        double sum = 0;
        double share = 0;
        double green = 0;
        double blue = 0;
        double pixels = 0;
        double meanBlue() const { return blue / pixels; }
    };
    static Light light(int left, int top, int right, int bottom)
    {
        const std::vector<unsigned char> rgb = backBufferRGB(left, top, right, bottom);
        Light l;
        int lit = 0;
        for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
            const int s = rgb[i] + rgb[i + 1] + rgb[i + 2];
            l.sum += s;
            l.green += rgb[i + 1] - (rgb[i] + rgb[i + 2]) / 2.0;
            l.blue += rgb[i + 2] - (rgb[i] + rgb[i + 1]) / 2.0;
            if (s > 60)
                ++lit;
        }
        l.pixels = static_cast<double>(rgb.size() / 3);
        l.share = lit / l.pixels;
        return l;
    }
    // The smallest summed RGB in the back buffer: 3 or less where the clear colour is drawn over
    // with black.
    static int darkest()
    {
        const std::vector<unsigned char> rgb = backBufferRGB(0, 0, 640, 480);
        int least = 765;
        for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
            least = std::min(least, rgb[i] + rgb[i + 1] + rgb[i + 2]);
        return least;
    }
    // Whether the background sent its `boxes` boxes farthest from its camera first.
    template <class Background>
    static testing::AssertionResult sentFarFirst(Background& background, std::size_t boxes)
    {
        const vesk::vector4 eye = background.getCamera().getPosition();
        const auto& order = background.getDrawOrder();
        if (order.size() != boxes)
            return testing::AssertionFailure() << order.size() << " boxes sent, not " << boxes;
        auto distance = [&eye](auto* b) {
            const vesk::vector4 d = b->getPosition() - eye;
            return d.x * d.x + d.y * d.y + d.z * d.z;
        };
        for (std::size_t i = 1; i < order.size(); ++i)
            if (!(distance(order[i - 1]) >= distance(order[i])))
                return testing::AssertionFailure() << "place " << i << " is farther than the one before";
        return testing::AssertionSuccess();
    }
};

// A line texture's texels read back from GL: which are painted, how many, and how many have a
// painted neighbour to the right (across) and above (up). A line along x of width 3 makes three
// of the first for two of the second, a line along y the other way.
class PaintedTexels {
public:
    PaintedTexels(PaintedLineTexture& texture, int width, int height)
    {
        vesk::FrameBufferObject& buffer = texture.getBuffer();
        stride_ = buffer.getAllocatedWidth();
        alpha_.assign(static_cast<std::size_t>(stride_ * buffer.getAllocatedHeight()), 0);
        texture.bind();
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, alpha_.data());
        texture.unbind();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (painted(x, y)) {
                    ++count;
                    across += x + 1 < width && painted(x + 1, y);
                    up += y + 1 < height && painted(x, y + 1);
                }
    }
    bool painted(int x, int y) const { return alpha_[static_cast<std::size_t>(y * stride_ + x)] > 128; }

    long count = 0;
    long across = 0;
    long up = 0;

private:
    int stride_ = 0;
    std::vector<unsigned char> alpha_;
};

} // namespace trenzel::test
