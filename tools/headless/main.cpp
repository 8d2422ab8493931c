// trenzel_headless: runs a game with no window, no GL and no audio, from settings and input
// words, and prints a fingerprint of its state as it goes. Two runs that print the same lines
// computed the same frames; compare runs with other thread counts, builds or machines.
//
//   trenzel_headless [--input FILE] [--steps N] [--every K] [--threads T] [--population P]
//                    [--seed S] [--times] [--stage 1] [--scene N]
//                    [--host N | --join PORT|@FILE] [--port P] [--port-file FILE] [--delay D]
//                    [--name NAME] [--pace] [--random-input SEED] [--trace-words] [--wait SECS]
//
// With --host or --join the game is a network game on the loopback: every machine's word of a
// step is its own (the first participant's words of its input file, or --random-input), the
// participants are the network's, and the host's file gives mode, stage and seed. Machines of
// one game print the same state lines.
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
#include "input/IInput.h"
#include "tools/headless/InputFile.h"
#include "tools/headless/NetPlay.h"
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
    headless::NetworkOptions net;
    long randomInput = -1;
    bool traceWords = false;
    // 0: the stand-in scene; 1: stage 1's scripts.
    long stage = 0;
    long scene = 1;
};

void usage(std::FILE* out)
{
    std::fputs("usage: trenzel_headless [--input FILE] [--steps N] [--every K] [--threads T]\n"
               "                        [--population P] [--seed S] [--times] [--stage 1] [--scene N]\n"
               "  --input FILE    settings and input words (see tools/headless/InputFile.h);\n"
               "                  without one: seed 1, one player, neutral input\n"
               "  --steps N       steps to run (default 3000)\n"
               "  --every K       print the state hash every K steps (default 100)\n"
               "  --threads T     the \"thread\" setting, 1 to 8 (default 1: no collision thread)\n"
               "  --population P  rocks the stage keeps in play (default 400)\n"
               "  --seed S        the game's seed, instead of the file's\n"
               "  --times         seconds spent in each part of the step\n"
               "  --host N        host a network game for N machines (this one included)\n"
               "  --join PORT     join the network game at this loopback port, or @FILE: the\n"
               "                  port that the host writes to FILE\n"
               "  --port P        the host's port (default 0: the system picks one)\n"
               "  --port-file F   the host writes its port to F\n"
               "  --delay D       the host's lockstep delay in steps (default 7)\n"
               "  --name NAME     this machine's player name (default player)\n"
               "  --pace          60 steps per second of wall clock\n"
               "  --random-input SEED  this machine's words at random from SEED\n"
               "  --trace-words   print every participant's word of every step\n"
               "  --wait SECS     longest wait for the players, the start and the end (60)\n"
               "  --stage 1       play the real stage scripts instead of the stand-in scene\n"
               "  --scene N       with --stage: start the stage at scene N\n",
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
        } else if (a == "--pace") {
            o.net.pace = true;
            continue;
        } else if (a == "--trace-words") {
            o.traceWords = true;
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
        } else if (a == "--host") {
            long n = 0;
            ok = number(v, 1, 4, n);
            o.net.hostPlayers = static_cast<int>(n);
        } else if (a == "--join") {
            long n = 0;
            o.net.join = v;
            ok = v[0] == '@' ? v[1] != '\0' : number(v, 1, 65535, n);
        } else if (a == "--port") {
            long n = 0;
            ok = number(v, 0, 65535, n);
            o.net.port = static_cast<int>(n);
        } else if (a == "--port-file") {
            o.net.portFile = v;
        } else if (a == "--delay") {
            long n = 0;
            ok = number(v, 1, 600, n);
            o.net.delay = static_cast<int>(n);
        } else if (a == "--name") {
            o.net.name = v;
        } else if (a == "--random-input") {
            ok = number(v, 0, 4294967295L, o.randomInput);
        } else if (a == "--wait") {
            long n = 0;
            ok = number(v, 1, 3600, n);
            o.net.waitSeconds = static_cast<int>(n);
        } else if (a == "--stage") {
            ok = number(v, 1, 1, o.stage);
        } else if (a == "--scene") {
            ok = number(v, 1, 100, o.scene);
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

void printWords(Game& game)
{
    std::printf("step %d words", game.getFrame() - 1);
    for (const Game::PlayerRecord& r : game.getPlayerRecords()) {
        const auto* input = dynamic_cast<const BaseInput*>(r.input.get());
        std::printf(" %u", input ? static_cast<unsigned>(input->getCurrentWord()) : 0u);
    }
    std::printf("\n");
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
    std::unique_ptr<headless::NetworkSession> net;
    GameSettings settings = file.settings;
    if (o.net.enabled()) {
        headless::NetworkSession::Words words;
        if (o.randomInput >= 0) {
            words = headless::randomWords(static_cast<std::uint32_t>(o.randomInput));
        } else {
            const std::vector<std::uint16_t> script = file.participants.front().stream->getWords();
            words = [script](long step) {
                return step < static_cast<long>(script.size()) ? script[static_cast<std::size_t>(step)]
                                                               : std::uint16_t(0);
            };
        }
        net = std::make_unique<headless::NetworkSession>(o.net, file.settings, std::move(words));
        settings = net->getSettings();
        Services::setInputClient(net->getClient());
    } else {
        Services::setInputClient(std::make_shared<InputClientReplay>(file.participants));
    }
    Screens screens;
    setScreenControl(&screens);
    headless::Hooks hooks(static_cast<int>(o.population), stdout);
    hooks.setRealStages(o.stage != 0, static_cast<int>(o.scene));

    StepTimes times;
    using Clock = std::chrono::steady_clock;
    double seconds = 0;
    long stepsRun = 0;
    {
        Game game(settings, &hooks);
        if (o.times)
            game.setStepTimes(&times);
        const Clock::time_point start = Clock::now();
        for (long i = 0; i < o.steps; ++i) {
            if (net) {
                net->beforeStep(i);
                if (net->hasEnded())
                    break;
            }
            game.step();
            ++stepsRun;
            if (o.traceWords)
                printWords(game);
            if (game.getFrame() % o.every == 0)
                printHash(game);
        }
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (net)
            net->finish(o.steps);
        if (game.getFrame() % o.every != 0)
            printHash(game);
        std::printf("final frame %d score %.0f hash %016" PRIx64 "\n", game.getFrame(),
                    static_cast<double>(game.getScore()), headless::hashState(game));
        game.finish();
    }
    std::printf("time steps %ld seconds %.3f steps-per-second %.1f threads %ld\n", stepsRun, seconds,
                seconds > 0 ? static_cast<double>(stepsRun) / seconds : 0.0, o.threads);
    if (o.times)
        std::printf("time walk %.3f grid %.3f collision %.3f removal %.3f\n", times.walk, times.grid,
                    times.collision, times.removal);

    if (net)
        net->printStatistics(stdout);

    setScreenControl(nullptr);
    Services::clear();
    net.reset();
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
