// The windowed game computes the same frames as the headless runner: a live stage 1 game played
// by the runner is recorded, and its record replayed by the real application (screens, game
// panel, post effects, drawing) must give the runner's state hash at every frame it shows, with
// one and with eight collision threads, and through a continue the viewer takes at 8 steps an
// update. TRENZEL_TEST_DISPLAY

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <ostream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/App.h"
#include "app/ContinuePanel.h"
#include "app/GamePanel.h"
#include "app/Screens.h"
#include "app/tests/AppFixture.h"
#include "input/ReplayRecord.h"
#include "sgui/Button.h"
#include "sgui/tests/SanitizerSuppressions.h"
#include "tools/headless/StateHash.h"
#include "tools/tests/RunnerOutput.h"
#include "vesk/tests/RunProgram.h"
#include "world/FastForward.h"
#include "world/Game.h"

extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

namespace fs = std::filesystem;

namespace trenzel {
namespace {

FastForwardControls middleHeld()
{
    FastForwardControls held;
    held.pointerMiddle = true;
    return held;
}

struct Case {
    const char* input; // under tools/headless
    int steps;         // of the live game
    int threads;
    bool fast;         // 8 steps an update
    int continues;     // the live game's continues, all taken
};

std::ostream& operator<<(std::ostream& out, const Case& c)
{
    return out << c.input << " threads " << c.threads << (c.fast ? " fast" : "");
}

class WindowedReplay : public test::AppFixture, public testing::WithParamInterface<Case> {
protected:
    void TearDown() override
    {
        AppFixture::TearDown();
        Game::setControlsReader(nullptr);
    }
};

TEST_P(WindowedReplay, GivesTheHeadlessLiveGamesHashes)
{
    const Case c = GetParam();
    start("thread=" + std::to_string(c.threads) + "\n");
    fs::create_directory("record");
    const vesk::test::ProgramResult live =
        vesk::test::runProgram(std::string(TRENZEL_BINARY_DIR "/bin/trenzel_headless --every 1 --steps ") +
                               std::to_string(c.steps) + " --input " TRENZEL_SOURCE_DIR "/tools/headless/" + c.input +
                               " --record record/live.dat");
    ASSERT_EQ(live.status, 0) << live.err;
    const std::map<int, std::uint64_t> expected = test::hashesOf(live.out);
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(c.steps));
    int continues = 0;
    for (std::size_t at = 0; (at = live.out.find(" continue\n", at)) != std::string::npos; ++at)
        ++continues;
    ASSERT_EQ(continues, c.continues);

    App* app = app_;
    playRecord("live.dat");
    if (c.fast)
        Game::setControlsReader(middleHeld);
    const int stride = c.fast ? 8 : 1;
    int compared = 0;
    int taken = 0;
    ContinuePanel* answered = nullptr;
    int lastFrame = -1;
    for (int i = 0; i < 3000 && lastFrame < c.steps - stride; ++i) {
        ticks_ += 17;
        // Each continue screen once: it closes over a few updates.
        if (screens().continueScreen && screens().continueScreen != answered)
            if (auto* button = dynamic_cast<sgui::Button*>(screens().continueScreen->findChild(174))) {
                button->click();
                answered = screens().continueScreen;
                ++taken;
            }
        app->processEvents();
        app->draw();
        if (!screens().game)
            continue;
        Game& game = *screens().game->getGame();
        if (game.getFrame() == lastFrame)
            continue;
        // Fewer only where the continue screen stopped the update's steps.
        ASSERT_TRUE(lastFrame < 0 || (game.getFrame() > lastFrame && game.getFrame() <= lastFrame + stride))
            << game.getFrame();
        lastFrame = game.getFrame();
        if (lastFrame == 0)
            continue;
        const auto want = expected.find(lastFrame);
        ASSERT_NE(want, expected.end()) << lastFrame;
        ASSERT_EQ(headless::hashState(game, game.getIdBase()), want->second) << "frame " << lastFrame;
        ++compared;
    }
    delete app_;
    app_ = nullptr;
    EXPECT_GE(compared, c.steps / stride - 2);
    EXPECT_EQ(taken, c.continues);
}

// The first death of the stage 1 input is answered by a continue at step 6553.
INSTANTIATE_TEST_SUITE_P(Games, WindowedReplay,
                         testing::Values(Case{"replays/solo.txt", 600, 1, false, 0},
                                         Case{"replays/solo.txt", 600, 8, false, 0},
                                         Case{"inputs/stage1.txt", 6700, 1, true, 1}));

} // namespace
} // namespace trenzel
