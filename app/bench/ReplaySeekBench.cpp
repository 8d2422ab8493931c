// How long a seek in a replay takes in the windowed game: the whole of a stage 1 record (the
// headless runner's pilot clears the stage, about 18,000 frames), from its start to its end, and
// from its end back to its middle (the game built again from the start and stepped there), with
// 1 and 8 collision threads. The screen's updates run back to back, as the seek spreads itself
// over them; nothing is drawn while it runs, as in the game. Needs a display:
//     tools/dev.sh build bench && tools/with-xvfb.sh build/bench/bench/ReplaySeekBench

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/App.h"
#include "app/GamePanel.h"
#include "app/Screens.h"
#include "app/tests/GameMedia.h"
#include "input/RecordFile.h"
#include "input/ReplayRecord.h"
#include "world/Game.h"

namespace fs = std::filesystem;

namespace trenzel {
namespace {

// Updates until the seek is over; the seconds it took.
double seek(App* app, int frame)
{
    const auto t0 = std::chrono::steady_clock::now();
    screens().game->seekTo(frame);
    while (screens().game && screens().game->isSeeking())
        app->processEvents();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void SeekStage1(benchmark::State& state)
{
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display (run under tools/with-xvfb.sh)");
        return;
    }
    std::string pattern = (fs::temp_directory_path() / "trenzel-seek-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const fs::path dir = pattern;
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    test::linkGameMedia(dir);
    fs::create_directory("record");
    const std::string make = std::string(TRENZEL_BINARY_DIR "/bin/trenzel_headless") +
                             " --bot --stage 1 --seed 1218 --every 1000000 --record record/seek.dat > /dev/null";
    if (std::system(make.c_str()) != 0) {
        fs::current_path(before);
        state.SkipWithError("the runner did not make the record");
        return;
    }
    std::ofstream("config") << "thread=" << state.range(0) << "\nshader=0\n";

    double toEnd = 0, toMiddle = 0;
    int length = 0;
    for (auto _ : state) {
        App* app = new App(0, nullptr);
        playRecord("seek.dat");
        for (int i = 0; i < 1000 && !(screens().game && !screens().fade); ++i)
            app->processEvents();
        if (!screens().game)
            break;
        // The record holds the 60 steps of the fade after the game's end: the last frame before
        // the end is 61 short of its length.
        length = static_cast<int>(readRecordFile("record/seek.dat").participants.at(0).stream->size()) - 61;
        toEnd += seek(app, length);
        toMiddle += seek(app, length / 2);
        delete app;
    }
    fs::current_path(before);
    fs::remove_all(dir);
    const double n = static_cast<double>(state.iterations());
    state.counters["frames"] = length;
    state.counters["to_end_s"] = toEnd / n;
    state.counters["back_to_middle_s"] = toMiddle / n;
    std::printf("seek in a %d-frame stage 1 record, %ld threads: to its end %.2f s, back to its middle %.2f s\n",
                length, static_cast<long>(state.range(0)), toEnd / n, toMiddle / n);
}

BENCHMARK(SeekStage1)->Arg(1)->Arg(8)->Iterations(2)->Unit(benchmark::kSecond);

} // namespace
} // namespace trenzel
