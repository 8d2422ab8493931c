// The windowed game computes the same frames as the headless runner: a live stage 1 game played
// by the runner is recorded, and its record replayed by the real application (screens, game
// panel, post effects, drawing) must give the runner's state hash at every frame, with one and
// with eight collision threads. TRENZEL_TEST_DISPLAY

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/App.h"
#include "app/GamePanel.h"
#include "app/Screens.h"
#include "app/tests/GameMedia.h"
#include "input/ReplayRecord.h"
#include "sgui/Clock.h"
#include "sgui/tests/SanitizerSuppressions.h"
#include "tools/headless/StateHash.h"
#include "vesk/tests/RunProgram.h"
#include "world/Game.h"

extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

namespace fs = std::filesystem;

namespace trenzel {
namespace {

// "frame F hash H ..." lines of the runner, by frame.
std::map<int, std::uint64_t> hashesOf(const std::string& out)
{
    std::map<int, std::uint64_t> hashes;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        int frame = 0;
        unsigned long long hash = 0;
        if (std::sscanf(line.c_str(), "frame %d hash %llx", &frame, &hash) == 2)
            hashes[frame] = hash;
    }
    return hashes;
}

class WindowedReplay : public testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        sgui::setTickSource([this] { return ticks_; });
        std::string pattern = (fs::temp_directory_path() / "trenzel-windowed-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        before_ = fs::current_path();
        fs::current_path(dir_);
        test::linkGameMedia(dir_);
        fs::create_directory("record");
    }
    void TearDown() override
    {
        sgui::setTickSource(nullptr);
        fs::current_path(before_);
        fs::remove_all(dir_);
    }

    std::uint32_t ticks_ = 1000;
    fs::path dir_;
    fs::path before_;
};

TEST_P(WindowedReplay, GivesTheHeadlessLiveGamesHashEveryFrame)
{
    const vesk::test::ProgramResult live =
        vesk::test::runProgram(TRENZEL_BINARY_DIR "/bin/trenzel_headless --stage 1 --every 1 --input " TRENZEL_SOURCE_DIR
                               "/tools/headless/replays/solo.txt --record record/live.dat");
    ASSERT_EQ(live.status, 0) << live.err;
    const std::map<int, std::uint64_t> expected = hashesOf(live.out);
    ASSERT_GT(expected.size(), 500u);

    std::ofstream("config") << "thread=" << GetParam() << "\n";
    App* app = new App(0, nullptr);
    playRecord("live.dat");
    int compared = 0;
    int lastFrame = -1;
    for (int i = 0; i < 2000 && compared < static_cast<int>(expected.size()); ++i) {
        ticks_ += 17;
        app->processEvents();
        app->draw();
        if (!screens().game)
            continue;
        Game& game = *screens().game->getGame();
        if (game.getFrame() == lastFrame)
            continue;
        // One step an update: nothing holds a fast-forward control here.
        ASSERT_EQ(game.getFrame(), lastFrame < 0 ? game.getFrame() : lastFrame + 1);
        lastFrame = game.getFrame();
        const auto want = expected.find(lastFrame);
        if (want == expected.end())
            continue;
        ASSERT_EQ(headless::hashState(game, game.getIdBase()), want->second) << "frame " << lastFrame;
        ++compared;
    }
    delete app;
    EXPECT_EQ(compared, static_cast<int>(expected.size()));
}

INSTANTIATE_TEST_SUITE_P(Threads, WindowedReplay, testing::Values(1, 8));

} // namespace
} // namespace trenzel
