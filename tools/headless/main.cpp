// trenzel_headless: runs a game with no window, no GL and no audio, from settings and input
// words, and prints a fingerprint of its state as it goes. Two runs that print the same lines
// computed the same frames; compare runs with other thread counts, builds or machines.
//
//   trenzel_headless [--input FILE] [--steps N] [--every K] [--threads T] [--population P]
//                    [--seed S] [--times]
//
// Output: "frame F <event>" lines as the game opens things ("stage 2", "continue", "game over",
// "result ...", "ending", "end"); "frame F hash H objects N score S combo C" every K steps and
// after the last; "final frame F score S hash H"; then "time ..." lines (wall clock, differ
// from run to run): steps per second and, with --times, seconds per part of the step.

#include <cinttypes>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "config/Config.h"
#include "input/InputClientReplay.h"
#include "input/ScreenControl.h"
#include "tools/headless/InputFile.h"
#include "tools/headless/Scene.h"
#include "tools/headless/StateHash.h"
#include "world/Game.h"
#include "world/MessageServer.h"
#include "world/Services.h"

namespace {

using namespace trenzel;

struct Options {
    std::string input;
    long steps = 3000;
    long every = 100;
    long threads = 1;
    long population = 400;
    bool seedGiven = false;
    long seed = 0;
    bool times = false;
};

void usage(std::FILE* out)
{
    std::fputs("usage: trenzel_headless [--input FILE] [--steps N] [--every K] [--threads T]\n"
               "                        [--population P] [--seed S] [--times]\n"
               "  --input FILE    settings and input words (see tools/headless/InputFile.h);\n"
               "                  without one: seed 1, one player, neutral input\n"
               "  --steps N       steps to run (default 3000)\n"
               "  --every K       print the state hash every K steps (default 100)\n"
               "  --threads T     the \"thread\" setting, 1 to 8 (default 1: no collision thread)\n"
               "  --population P  rocks the stage keeps in play (default 400)\n"
               "  --seed S        the game's seed, instead of the file's\n"
               "  --times         seconds spent in each part of the step\n",
               out);
}

bool number(const char* text, long lo, long hi, long& out)
{
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (errno != 0 || !end || *end != '\0' || end == text || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

// 0: run; 1: stop with success (help); 2: a bad option.
int parse(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        bool ok = true;
        if (a == "--help" || a == "-h") {
            usage(stdout);
            return 1;
        } else if (a == "--times") {
            o.times = true;
            continue;
        } else if (!v) {
            ok = false;
        } else if (a == "--input") {
            o.input = v;
        } else if (a == "--steps") {
            ok = number(v, 0, 100000000, o.steps);
        } else if (a == "--every") {
            ok = number(v, 1, 100000000, o.every);
        } else if (a == "--threads") {
            ok = number(v, 1, 8, o.threads);
        } else if (a == "--population") {
            ok = number(v, 0, 20000, o.population);
        } else if (a == "--seed") {
            ok = number(v, -2147483648L, 2147483647L, o.seed);
            o.seedGiven = true;
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "trenzel_headless: bad option %s%s%s\n", a.c_str(), v ? " " : "", v ? v : "");
            usage(stderr);
            return 2;
        }
        ++i;
    }
    return 0;
}

// The end of a game reaches the screens; here there are none, so it is only told.
class Screens : public IScreenControl {
public:
    void openPause() override {}
    void closePause() override {}
    void fadeToTitle() override
    {
        IGame* game = getCurrentGame();
        std::printf("frame %d end\n", game ? game->getFrame() : 0);
    }
};

void printHash(Game& game)
{
    std::printf("frame %d hash %016" PRIx64 " objects %zu score %.0f combo %d\n", game.getFrame(),
                headless::hashState(game), game.getObjects().size(), static_cast<double>(game.getScore()),
                game.getCombo());
}

int run(const Options& o)
{
    headless::InputFile file = o.input.empty() ? headless::defaultInputFile() : headless::loadInputFile(o.input);
    if (o.seedGiven)
        file.settings.seed = static_cast<std::int32_t>(o.seed);

    vesk::Ref<MessageServer> server(new MessageServer);
    Services::setMessageServer(server.get());
    Config config("");
    config.setThread(static_cast<int>(o.threads));
    Services::setConfig(&config);
    Services::setInputClient(std::make_shared<InputClientReplay>(file.participants));
    Screens screens;
    setScreenControl(&screens);
    headless::Hooks hooks(static_cast<int>(o.population), stdout);

    StepTimes times;
    using Clock = std::chrono::steady_clock;
    double seconds = 0;
    {
        Game game(file.settings, &hooks);
        if (o.times)
            game.setStepTimes(&times);
        const Clock::time_point start = Clock::now();
        for (long i = 0; i < o.steps; ++i) {
            game.step();
            if (game.getFrame() % o.every == 0)
                printHash(game);
        }
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (game.getFrame() % o.every != 0)
            printHash(game);
        std::printf("final frame %d score %.0f hash %016" PRIx64 "\n", game.getFrame(),
                    static_cast<double>(game.getScore()), headless::hashState(game));
        game.finish();
    }
    std::printf("time steps %ld seconds %.3f steps-per-second %.1f threads %ld\n", o.steps, seconds,
                seconds > 0 ? static_cast<double>(o.steps) / seconds : 0.0, o.threads);
    if (o.times)
        std::printf("time walk %.3f grid %.3f collision %.3f removal %.3f\n", times.walk, times.grid,
                    times.collision, times.removal);

    setScreenControl(nullptr);
    Services::clear();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Options o;
    const int parsed = parse(argc, argv, o);
    if (parsed != 0)
        return parsed == 1 ? 0 : 2;
    try {
        return run(o);
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "trenzel_headless: %s\n", e.what());
        return 1;
    }
}
