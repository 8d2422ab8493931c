// Seeking in a replay in the real application: forward, back and back again, by the game screen's
// call, its keys and a click on its position bar, the game reached has the state hash that the
// headless runner's straight replay has at that frame, with one and with eight collision threads,
// through the continues the record's game took. Escape stops a seek where it is. Pictures of the
// position bar and of a seek's progress go to render-shots/seek-*.png in the build folder.
// TRENZEL_TEST_DISPLAY

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/App.h"
#include "app/GamePanel.h"
#include "app/Screens.h"
#include "app/tests/AppFixture.h"
#include "input/ReplayRecord.h"
#include "sgui/tests/SanitizerSuppressions.h"
#include "tools/headless/StateHash.h"
#include "tools/tests/RunnerOutput.h"
#include "vesk/tests/BackBuffer.h"
#include "vesk/tests/RunProgram.h"
#include "world/Game.h"

extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

namespace fs = std::filesystem;

namespace trenzel {
namespace {

const std::string kRunner = TRENZEL_BINARY_DIR "/bin/trenzel_headless";

class ReplaySeek : public test::AppFixture, public testing::WithParamInterface<int> {
protected:
    void updateOnce() override
    {
        ticks_ += 17;
        AppFixture::updateOnce();
    }
    GamePanel* panel() { return screens().game; }
    Game& game() { return *screens().game->getGame(); }
    // Updates until the seek is over; answers the frame reached.
    int settle()
    {
        for (int i = 0; i < 20000 && panel()->isSeeking(); ++i)
            update();
        EXPECT_FALSE(panel()->isSeeking());
        return game().getFrame();
    }
    std::uint64_t hash() { return headless::hashState(game(), game().getIdBase()); }
    static void clickAt(float x, float y)
    {
        for (Uint8 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event = {};
            event.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.x = static_cast<Uint16>(x);
            event.button.y = static_cast<Uint16>(y);
            ASSERT_EQ(SDL_PushEvent(&event), 0);
        }
    }
};

TEST_P(ReplaySeek, ReachesTheFramesOfTheStraightReplay)
{
    start("thread=" + std::to_string(GetParam()) + "\nshader=0\n");
    fs::create_directory("record");
    // The stage 1 input, played live: it takes continues at 6086 and 12448 and ends at 15836.
    const vesk::test::ProgramResult live = vesk::test::runProgram(
        kRunner + " --input " TRENZEL_SOURCE_DIR "/tools/headless/inputs/stage1.txt --live --every 1000000"
                  " --record record/s.dat");
    ASSERT_EQ(live.status, 0) << live.err;
    const vesk::test::ProgramResult straight = vesk::test::runProgram(kRunner + " --replay record/s.dat --every 1");
    ASSERT_EQ(straight.status, 0) << straight.err;
    const std::map<int, std::uint64_t> expected = test::hashesOf(straight.out);
    ASSERT_GT(expected.size(), 15000u);

    playRecord("s.dat");
    ASSERT_GT(updateUntil([] { return screens().game && screens().game->getGame() && !screens().fade; }), 0);
    // Forward past the first continue, back, and back again.
    for (int frame : {9000, 4000, 700}) {
        ASSERT_TRUE(panel()->seekTo(frame));
        ASSERT_EQ(settle(), frame);
        ASSERT_EQ(hash(), expected.at(frame)) << "frame " << frame;
        EXPECT_FALSE(game().isPaused());
    }
    // The replay plays on from there as it would have.
    update(30);
    const int on = game().getFrame();
    EXPECT_GT(on, 700);
    EXPECT_EQ(hash(), expected.at(on));
    app_->draw();
    vesk::test::keepPicture(vesk::test::readBackBuffer(), "render-shots", "seek-bar");

    // Right and Left jump ten seconds; Home goes to the start.
    tap(SDLK_RIGHT);
    EXPECT_EQ(settle(), on + 600);
    EXPECT_EQ(hash(), expected.at(on + 600));
    tap(SDLK_LEFT);
    tap(SDLK_LEFT);
    EXPECT_EQ(settle(), on - 600);
    EXPECT_EQ(hash(), expected.at(on - 600));
    tap(SDLK_HOME);
    EXPECT_EQ(settle(), 0);

    // A click on the bar three quarters along.
    const int length = static_cast<int>(expected.rbegin()->first);
    clickAt(GamePanel::barLeft + 0.75f * (GamePanel::barRight - GamePanel::barLeft), GamePanel::barTop + 1);
    update();
    ASSERT_TRUE(panel()->isSeeking());
    const int target = settle();
    EXPECT_NEAR(target, length * 3 / 4, length / 100);
    EXPECT_EQ(hash(), expected.at(target));
}

// A long seek shows how far it is, and Escape ends it at the frame reached, not paused.
TEST_P(ReplaySeek, ShowsItsProgressAndStopsOnEscape)
{
    start("thread=" + std::to_string(GetParam()) + "\nshader=0\n");
    fs::create_directory("record");
    ASSERT_EQ(vesk::test::runProgram(kRunner + " --input " TRENZEL_SOURCE_DIR
                                               "/tools/headless/inputs/stage1.txt --live --every 1000000"
                                               " --record record/s.dat")
                  .status,
              0);
    playRecord("s.dat");
    ASSERT_GT(updateUntil([] { return screens().game && screens().game->getGame() && !screens().fade; }), 0);
    ASSERT_TRUE(panel()->seekTo(15000));
    // Each update steps for its share of wall time; the progress shows after a moment.
    bool shown = false;
    for (int i = 0; i < 2000 && panel()->isSeeking() && !shown; ++i) {
        update();
        app_->draw();
        if (game().getFrame() > 3000 && panel()->isSeeking()) {
            vesk::test::keepPicture(vesk::test::readBackBuffer(), "render-shots", "seek-progress");
            shown = true;
        }
    }
    ASSERT_TRUE(shown) << "the seek ended before it could be seen";
    tap(SDLK_ESCAPE);
    EXPECT_FALSE(panel()->isSeeking());
    const int stopped = game().getFrame();
    EXPECT_LT(stopped, 15000);
    EXPECT_FALSE(screens().pause);
    update(10);
    EXPECT_GT(game().getFrame(), stopped);
}

INSTANTIATE_TEST_SUITE_P(Threads, ReplaySeek, testing::Values(1, 8));

} // namespace
} // namespace trenzel
