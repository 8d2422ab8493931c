// The application object in this process, on a virtual display. TRENZEL_TEST_DISPLAY

#include "app/App.h"
#include "app/tests/GameMedia.h"
#include "app/View.h"
#include "config/Config.h"
#include "sgui/Window.h"
#include "sgui/tests/SanitizerSuppressions.h"
#include "vesk/Bitmap.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Mesa and X11 keep allocations until exit in modules unloaded by then, which no suppression
// can name; the pacing and start-up tests run leak-checked.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

namespace trenzel {
namespace {

// An application in a fresh working directory whose "config" says `settings`.
class AppTest : public testing::Test {
protected:
    void start(const std::string& settings)
    {
        std::string pattern = (fs::temp_directory_path() / "trenzel-app-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        before_ = fs::current_path();
        fs::current_path(dir_);
        // The title screen the application opens needs the game's media.
        test::linkGameMedia(dir_);
        std::ofstream("config") << settings;
        app_ = new App(0, nullptr);
    }
    void TearDown() override
    {
        delete app_;
        if (!dir_.empty()) {
            fs::current_path(before_);
            fs::remove_all(dir_);
        }
    }
    std::string savedConfig()
    {
        delete app_;
        app_ = nullptr;
        std::ifstream in(dir_ / "config");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    App* app_ = nullptr;
    fs::path dir_;
    fs::path before_;
};

TEST_F(AppTest, KeepsThePointerInLogicalCoordinates)
{
    start("resolution=1280x960\n");
    ASSERT_EQ(App::instance(), app_);
    EXPECT_EQ(app_->getPointer(), sgui::Point(0, 0));
    SDL_Event motion = {};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 200;
    motion.motion.y = 100;
    ASSERT_EQ(SDL_PushEvent(&motion), 0);
    app_->processEvents();
    EXPECT_EQ(app_->getPointer(), sgui::Point(100, 50));
}

// A window that tells when it is deleted.
class Probe : public sgui::Window {
public:
    Probe(sgui::Window* parent, bool& deleted) : sgui::Window(parent), deleted_(deleted) {}
    ~Probe() override { deleted_ = true; }

private:
    bool& deleted_;
};

TEST_F(AppTest, LeavesOtherEventsToTheToolkit)
{
    start("");
    bool deleted = false;
    Probe* probe = new Probe(&app_->getRootView(), deleted);
    probe->close();
    app_->processEvents();
    EXPECT_TRUE(deleted); // the toolkit deletes a closed window after its close event
}

TEST_F(AppTest, SavesWhatChangedWhileRunning)
{
    start("vsync=1\n30fps=0\n");
    EXPECT_TRUE(app_->getConfig().vsync());
    app_->getConfig().setVsync(false);
    app_->getConfig().setFps30(true);
    const std::string saved = savedConfig();
    EXPECT_NE(saved.find("\nvsync=0\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\n30fps=1\n"), std::string::npos) << saved;
}

// Print Screen, when released, writes the frame at the window's size in pixels.
TEST_F(AppTest, PrintScreenSavesAScreenshot)
{
    start("resolution=320x240\n");
    SDL_Event key = {};
    key.type = SDL_KEYUP;
    key.key.keysym.sym = SDLK_PRINT;
    ASSERT_EQ(SDL_PushEvent(&key), 0);
    app_->processEvents();
    std::vector<fs::path> shots;
    for (const auto& entry : fs::directory_iterator(dir_))
        if (entry.path().extension() == ".png")
            shots.push_back(entry.path());
    ASSERT_EQ(shots.size(), 1u);
    vesk::Bitmap shot;
    ASSERT_TRUE(shot.load(shots[0].string()));
    EXPECT_EQ(shot.width(), 320u);
    EXPECT_EQ(shot.height(), 240u);
}

} // namespace
} // namespace trenzel
