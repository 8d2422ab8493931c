// What the title screen shows, drawn in this process on a virtual display, with the shader path
// on and off. The frames are kept as TitleRenderTest-shader-N.png in the build's tests folder.
// TRENZEL_TEST_DISPLAY

#include "app/App.h"
#include "app/tests/GameMedia.h"
#include "app/Screens.h"
#include "app/TitlePanel.h"
#include "app/View.h"
#include "config/Config.h"
#include "render/TitleBackground.h"
#include "sgui/tests/SanitizerSuppressions.h"
#include "vesk/Bitmap.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

namespace trenzel {
namespace {

// The frame as the window shows it, row 0 at the top.
vesk::Bitmap grabFrame(View& view)
{
    view.drawWindows();
    glFinish();
    vesk::Bitmap frame(640, 480);
    std::vector<unsigned char> rgba(640 * 480 * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    for (unsigned y = 0; y < 480; ++y)
        for (unsigned x = 0; x < 640; ++x) {
            const unsigned char* p = &rgba[((479 - y) * 640 + x) * 4];
            frame(x, y) = vesk::Bitmap::Pixel(p[0], p[1], p[2], 255);
        }
    return frame;
}

// Pixels in [x0, x1) × [y0, y1) brighter than dark grey, and their mean brightness.
struct Area {
    int lit = 0;
    double mean = 0;
};
Area measure(const vesk::Bitmap& frame, unsigned x0, unsigned y0, unsigned x1, unsigned y1)
{
    Area a;
    double sum = 0;
    for (unsigned y = y0; y < y1; ++y)
        for (unsigned x = x0; x < x1; ++x) {
            const vesk::Bitmap::Pixel& p = frame(x, y);
            const int v = p.r + p.g + p.b;
            sum += v / 3.0;
            a.lit += v > 3 * 64;
        }
    a.mean = sum / ((x1 - x0) * (y1 - y0));
    return a;
}

class TitleRender : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "trenzel-title-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        before_ = fs::current_path();
        fs::current_path(dir_);
        test::linkGameMedia(dir_);
        std::ofstream("config") << (GetParam() ? "shader=1\n" : "shader=0\n") << "show_fps=0\nshow_obj=0\n";
        app_ = new App(0, nullptr);
    }
    void TearDown() override
    {
        delete app_;
        fs::current_path(before_);
        fs::remove_all(dir_);
    }

    App* app_ = nullptr;
    fs::path dir_;
    fs::path before_;
};

TEST_P(TitleRender, ShowsTheBackgroundTheLogoTheButtonsAndTheVersion)
{
    const bool shader = GetParam();
    ASSERT_EQ(app_->getConfig().shader(), shader) << "the display cannot do shaders";
    for (int i = 0; i < 40; ++i) {
        app_->processEvents();
        app_->draw();
    }
    const vesk::Bitmap frame = grabFrame(app_->getRootView());
    frame.save((fs::path(TRENZEL_BINARY_DIR) / "tests" /
                (std::string("TitleRenderTest-shader-") + (shader ? "1" : "0") + ".png")).string());
    EXPECT_EQ(screens().title->getBackground()->drewShaderPath(), shader);

    // The logo: bright in its rectangle, with dark margins on either side of it at its height.
    const Area logo = measure(frame, 125, 80, 525, 200);
    EXPECT_GT(logo.lit, 400 * 120 / 10) << "no logo";
    EXPECT_GT(logo.mean, measure(frame, 0, 80, 120, 200).mean + 20) << "the logo is not in its rectangle";
    EXPECT_GT(logo.mean, measure(frame, 530, 80, 640, 200).mean + 20) << "the logo is not in its rectangle";
    for (unsigned y : {300u, 340u, 380u, 420u})
        EXPECT_GT(measure(frame, 260, y, 380, y + 20).lit, 40) << "no button at y = " << y;
    EXPECT_GT(measure(frame, 450, 465, 640, 480).lit, 30) << "no version";
    // The boxes of the background, left and right of the buttons.
    EXPECT_GT(measure(frame, 0, 220, 640, 480).mean, 3) << "no background";
}

INSTANTIATE_TEST_SUITE_P(Shader, TitleRender, testing::Bool());

class TitleGlow : public TitleRender {};

// The glow over the whole screen is as strong as the "bloom" setting.
TEST_P(TitleGlow, FollowsTheBloomSetting)
{
    ASSERT_TRUE(app_->getConfig().shader()) << "the display cannot do shaders";
    for (int i = 0; i < 20; ++i) {
        app_->processEvents();
        app_->draw();
    }
    auto blue = [this](float bloom) {
        app_->getConfig().setBloom(bloom);
        vesk::Bitmap frame;
        for (int i = 0; i < 3; ++i)
            frame = grabFrame(app_->getRootView());
        double sum = 0;
        for (unsigned y = 220; y < 480; ++y)
            for (unsigned x = 0; x < 640; ++x)
                sum += frame(x, y).b;
        return sum / (640 * 260);
    };
    const double off = blue(0);
    const double full = blue(1);
    EXPECT_GT(full, off + 3) << off << " " << full;
}

INSTANTIATE_TEST_SUITE_P(Shader, TitleGlow, testing::Values(true));

} // namespace
} // namespace trenzel
