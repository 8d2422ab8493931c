// Whether an 8× replay keeps its pace in the windowed game: a record played by the real
// application (screens, game panel, post effects, the whole draw and the buffer swap) with the
// middle button held, so that every update runs 8 steps. The loop is not paced: each update and
// its draw are timed back to back. The paced loop waits out the rest of a 60th of a second after
// a quick update and never catches up after a late one, so "pace" is the share of real 8× speed
// that the game would keep: the updates over the sum of max(1/60 s, each update's time). With
// 1, 4 and 8 collision threads, and with the "30fps" option, whose loop runs two updates and one
// draw each 30th of a second (then each timed iteration is that pair). Needs a display; the
// record comes from TRENZEL_PACE_RECORD (default: a checked-in replay). One command records
// stage 1 and runs it:
//     tools/replay-pace.sh [INPUT_FILE]

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/ContinuePanel.h"
#include "app/GamePanel.h"
#include "app/Screens.h"
#include "app/tests/GameMedia.h"
#include "input/ReplayRecord.h"
#include "sgui/Button.h"
#include "world/FastForward.h"
#include "world/Game.h"

namespace fs = std::filesystem;

namespace trenzel {
namespace {

FastForwardControls middleHeld()
{
    FastForwardControls held;
    held.pointerMiddle = true;
    return held;
}

std::string recordPath()
{
    const char* path = std::getenv("TRENZEL_PACE_RECORD");
    return path && *path ? path : TRENZEL_SOURCE_DIR "/tools/headless/replays/solo.dat";
}

void EightTimesReplay(benchmark::State& state)
{
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display (run under tools/with-xvfb.sh)");
        return;
    }
    std::string pattern = (fs::temp_directory_path() / "trenzel-pace-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const fs::path dir = pattern;
    const fs::path before = fs::current_path();
    const std::string source = recordPath();
    fs::current_path(dir);
    test::linkGameMedia(dir);
    fs::create_directory("record");
    fs::copy_file(source, "record/pace.dat");
    // The "thread" setting; Mesa's software renderer competes for the same processors.
    // TRENZEL_PACE_CONFIG adds lines, such as "noblur=1", to compare the draw's parts.
    const char* extra = std::getenv("TRENZEL_PACE_CONFIG");
    const bool fps30 = state.range(1) != 0;
    std::ofstream("config") << "thread=" << state.range(0) << "\n30fps=" << fps30 << "\n" << (extra ? extra : "") << "\n";
    const int updatesPerDraw = fps30 ? 2 : 1;

    std::vector<double> millis;
    // TRENZEL_PACE_TRACE=FILE writes each update's frame, update and draw milliseconds.
    const char* tracePath = std::getenv("TRENZEL_PACE_TRACE");
    std::ofstream trace;
    if (tracePath && *tracePath)
        trace.open(tracePath);
    // TRENZEL_PACE_DRAW_AT=FRAME draws the first update's picture at or after that frame 200 times
    // and prints the quartiles of one draw: the draw alone, to compare changes to it.
    const char* drawAt = std::getenv("TRENZEL_PACE_DRAW_AT");
    int redrawFrame = drawAt && *drawAt ? std::atoi(drawAt) : -1;
    long steps = 0;
    int lastFrame = 0;
    double stepMillis = 0;
    for (auto _ : state) {
        App* app = new App(0, nullptr);
        Game::setControlsReader(middleHeld);
        playRecord("pace.dat");
        for (int i = 0; i < 100 && !screens().game; ++i)
            app->processEvents();
        // Every update while the game is on screen, the fade back to the title included.
        for (int i = 0; i < 100000 && screens().game; ++i) {
            Game* game = screens().game->getGame();
            const int frame = game->getFrame();
            const auto t0 = std::chrono::steady_clock::now();
            for (int u = 0; u < updatesPerDraw && screens().game; ++u) {
                // The viewer takes every continue, as the player who made the record did.
                if (screens().continueScreen)
                    if (auto* button = dynamic_cast<sgui::Button*>(screens().continueScreen->findChild(174)))
                        button->click();
                app->processEvents();
            }
            const auto stepped = std::chrono::steady_clock::now();
            if (redrawFrame >= 0 && frame >= redrawFrame) {
                redrawFrame = -1;
                std::vector<double> draws;
                for (int d = 0; d < 200; ++d) {
                    const auto d0 = std::chrono::steady_clock::now();
                    app->draw();
                    glFinish();
                    draws.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - d0).count());
                }
                std::sort(draws.begin(), draws.end());
                std::printf("draw at frame %d (%zu objects): %.2f / %.2f / %.2f ms\n", frame,
                            game->getObjects().size(), draws[50], draws[100], draws[150]);
            }
            const auto drawn = std::chrono::steady_clock::now();
            app->draw();
            glFinish();
            const auto t1 = std::chrono::steady_clock::now();
            const double stepPart = std::chrono::duration<double, std::milli>(stepped - t0).count();
            const double drawPart = std::chrono::duration<double, std::milli>(t1 - drawn).count();
            stepMillis += stepPart;
            if (screens().game && screens().game->getGame() == game) {
                steps += game->getFrame() - frame;
                lastFrame = game->getFrame();
            }
            millis.push_back(stepPart + drawPart);
            if (trace)
                trace << frame << ' ' << stepPart << ' ' << drawPart << '\n';
        }
        delete app;
        Game::setControlsReader(nullptr);
    }
    fs::current_path(before);
    fs::remove_all(dir);
    if (millis.empty()) {
        state.SkipWithError("the record did not play");
        return;
    }

    double total = 0;
    for (double m : millis)
        total += m;
    std::vector<double> sorted = millis;
    std::sort(sorted.begin(), sorted.end());
    auto percentile = [&](double p) { return sorted[static_cast<std::size_t>(p * (sorted.size() - 1))]; };
    const double period = 1000.0 * updatesPerDraw / 60.0;
    double paced = 0;
    for (double m : millis)
        paced += std::max(m, period);
    const auto late = std::count_if(millis.begin(), millis.end(), [&](double m) { return m > period; });
    state.counters["draws"] = static_cast<double>(millis.size());
    state.counters["steps"] = static_cast<double>(steps);
    state.counters["last_frame"] = lastFrame;
    state.counters["steps_per_s"] = steps / (total / 1000.0);
    state.counters["draws_per_s"] = millis.size() / (total / 1000.0);
    state.counters["ms_mean"] = total / millis.size();
    // Of which the updates with their steps; the rest is the draw.
    state.counters["ms_mean_steps"] = stepMillis / millis.size();
    state.counters["ms_p50"] = percentile(0.50);
    state.counters["ms_p95"] = percentile(0.95);
    state.counters["ms_p99"] = percentile(0.99);
    state.counters["ms_max"] = sorted.back();
    state.counters["pace"] = millis.size() * period / paced;
    // What the paced loop would play: 480 at full 8× speed.
    state.counters["paced_steps_per_s"] = steps / (paced / 1000.0);
    state.counters["late_pct"] = 100.0 * static_cast<double>(late) / millis.size();
}
BENCHMARK(EightTimesReplay)
    ->ArgNames({"thread", "30fps"})
    ->ArgsProduct({{1, 4, 8}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
} // namespace trenzel
