// trenzel_headless: runs a game with no window, no GL and no audio, from settings and input
// words, and prints a fingerprint of its state as it goes. Two runs that print the same lines
// computed the same frames; compare runs with other thread counts, builds or machines.
//
//   trenzel_headless [--input FILE | --replay RECORD] [--live] [--record RECORD] [--verify]
//                    [--verify-threads T] [--steps N] [--every K] [--threads T]
//                    [--seed S] [--stage S] [--mode M] [--scene N] [--rocks] [--population P] [--times]
//                    [--bot] [--host N | --join PORT|@FILE] [--port P] [--port-file FILE] [--delay D]
//                    [--name NAME] [--pace] [--random-input SEED] [--trace-words] [--wait SECS]
//                    [--end-at S] [--no-state-lines] [--diverge-at F]
//
// Words come from an input file (--input), from a replay record (--replay) or, without either,
// one participant with neutral input. The game is the real one: its settings (the input file's,
// the record's) choose the stage, 0 for all stages from stage 1; --rocks plays the rock field
// instead, a collision stress for thread tests and benchmarks. The words are played as a replay
// (the default: a record goes through the game's own replay loader and ends as a replay ends)
// or, with --live or --record, as a live game whose participants press what the words say,
// which stops 60 steps after the game ends, as the windowed game does after its fade; --bot
// plays the first participant live with the scripted pilot of Bot.h instead of its words;
// --record then writes the game's record when it is over, through the game's own writer, so a
// record replayed with --record is recorded again afresh. --verify plays everything a second time in the same process (with
// --verify-threads collision threads) and compares the state of every frame with the first run.
//
// With --host or --join the game is a network game on the loopback: every machine's word of a
// step is its own (the first participant's words of its input file, or --random-input), the
// participants are the network's, and the host's file gives mode, stage and seed. Machines of
// one game print the same state lines; --record writes this machine's record of it.
//
// Output: "damaged ..." first when the record of --replay is cut short (it plays on with zero
// words for what is missing); "frame F <event>" lines as the game opens things ("stage 2",
// "continue", "game over", "result ...", "ending", "end"); "frame F hash H objects N score S combo C" every K steps and
// after the last; "final frame F score S hash H"; with --verify "verify ..." (exit status 3 when
// a frame differs); in a network game "desync frame F player NAME noticed G" when another machine's
// state hash of frame F differed from this one's (exit status 4); then "time ..." lines (wall clock, differ from run to run): steps per second
// and, with --times, seconds per part of the step.

#include <cinttypes>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/Config.h"
#include "input/IInput.h"
#include "input/InputClientReplay.h"
#include "input/RecordFile.h"
#include "input/ReplayRecord.h"
#include "world/GameRecord.h"
#include "input/ScreenControl.h"
#include "tools/headless/Bot.h"
#include "tools/headless/InputFile.h"
#include "tools/headless/NetPlay.h"
#include "tools/headless/Scene.h"
#include "tools/headless/ScriptClient.h"
#include "tools/headless/StateHash.h"
#include "vesk/platform/Platform.h"
#include "world/Game.h"
#include "world/MessageServer.h"
#include "world/Object.h"
#include "world/Services.h"

namespace {

using namespace trenzel;

struct Options {
    std::string input;
    std::string replay;
    std::string record;
    bool live = false;
    bool verify = false;
    long verifyThreads = 0; // 0: as --threads
    long steps = 3000;
    bool stepsGiven = false;
    long every = 100;
    long threads = 1;
    long population = 400;
    bool seedGiven = false;
    long seed = 0;
    bool times = false;
    headless::NetworkOptions net;
    long randomInput = -1;
    bool traceWords = false;
    // -1: the settings'.
    long stage = -1;
    long mode = -1;
    long scene = 1;
    bool rocks = false;
    bool bot = false;
    long divergeAt = -1; // test only: this machine's state differs from frame F on
};

void usage(std::FILE* out)
{
    std::fputs("usage: trenzel_headless [--input FILE | --replay RECORD] [--live] [--record RECORD]\n"
               "                        [--verify] [--verify-threads T] [--steps N] [--every K]\n"
               "                        [--threads T] [--seed S] [--stage S] [--mode M] [--scene N]\n"
               "                        [--rocks] [--population P] [--times] [--bot]\n"
               "                        [--host N | --join PORT|@FILE] ...\n"
               "  --input FILE        settings and input words (see tools/headless/InputFile.h);\n"
               "                      without one: seed 1, one player, neutral input\n"
               "  --replay RECORD     a replay record: its settings and words\n"
               "  --live              play the words as a live game, not as a replay\n"
               "  --record RECORD     play live and write the game's record there at the end\n"
               "  --verify            play again and compare the state of every frame\n"
               "  --verify-threads T  the \"thread\" setting of that second run (default: --threads)\n"
               "  --steps N           steps to run (default: a record's replay to its end, live\n"
               "                      play to the end of the first participant's words, else 3000);\n"
               "                      live play stops 60 steps after its game ends, as the game's\n"
               "                      fade to the title does\n"
               "  --every K           print the state hash every K steps (default 100)\n"
               "  --threads T         the \"thread\" setting, 1 to 8 (default 1: no collision thread)\n"
               "  --seed S            the game's seed, instead of the file's\n"
               "  --stage S           the stage, instead of the file's: 0 all from stage 1, 1-5 one\n"
               "  --mode M            the difficulty, instead of the file's: 0 \"light\" to 4 \"future\"\n"
               "  --scene N           the first stage starts at its scene N (default 1)\n"
               "  --rocks             a field of rocks instead of the stages (collision stress)\n"
               "  --bot               play live, the first participant flown by a scripted pilot\n"
               "                      (until the game ends unless --steps)\n"
               "  --population P      rocks the field keeps in play (default 400)\n"
               "  --times             seconds spent in each part of the step\n"
               "  --host N            host a network game for N machines (this one included)\n"
               "  --join PORT         join the network game at this loopback port, or @FILE: the\n"
               "                      port that the host writes to FILE\n"
               "  --port P            the host's port (default 0: the system picks one)\n"
               "  --port-file F       the host writes its port to F\n"
               "  --delay D           the host's lockstep delay in steps (default 7)\n"
               "  --name NAME         this machine's player name (default player)\n"
               "  --pace              60 steps per second of wall clock\n"
               "  --random-input SEED this machine's words at random from SEED\n"
               "  --trace-words       print every participant's word of every step\n"
               "  --wait SECS         longest wait for the players, the start and the end (60)\n"
               "  --end-at S          this machine sends \"end\" before its step S, as a player who\n"
               "                      leaves the game does\n"
               "  --no-state-lines    send no \"state\" lines and check none, as an older peer\n"
               "  --diverge-at F      (for tests) this machine's score differs by a point from\n"
               "                      frame F on, and with it its state hash\n",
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
        } else if (a == "--live") {
            o.live = true;
            continue;
        } else if (a == "--verify") {
            o.verify = true;
            continue;
        } else if (a == "--pace") {
            o.net.pace = true;
            continue;
        } else if (a == "--trace-words") {
            o.traceWords = true;
            continue;
        } else if (a == "--rocks") {
            o.rocks = true;
            continue;
        } else if (a == "--bot") {
            o.bot = true;
            continue;
        } else if (a == "--no-state-lines") {
            o.net.stateLines = false;
            continue;
        } else if (!v) {
            ok = false;
        } else if (a == "--input") {
            o.input = v;
        } else if (a == "--replay") {
            o.replay = v;
        } else if (a == "--record") {
            o.record = v;
        } else if (a == "--verify-threads") {
            ok = number(v, 1, 8, o.verifyThreads);
        } else if (a == "--steps") {
            ok = number(v, 0, 100000000, o.steps);
            o.stepsGiven = true;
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
        } else if (a == "--end-at") {
            ok = number(v, 0, 100000000L, o.net.endAt);
        } else if (a == "--diverge-at") {
            ok = number(v, 1, 100000000L, o.divergeAt);
        } else if (a == "--stage") {
            ok = number(v, 0, 5, o.stage);
        } else if (a == "--mode") {
            ok = number(v, 0, 4, o.mode);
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
    const char* clash = !o.input.empty() && !o.replay.empty()       ? "--input and --replay exclude each other"
                        : o.net.enabled() && (!o.replay.empty() || o.live || o.bot) ? "a network game plays no record"
                        : o.bot && !o.replay.empty()                         ? "the pilot plays no record"
                        : o.net.enabled() && o.verify                     ? "a network game cannot be played twice"
                        : !o.replay.empty() && !o.live && o.record.empty() && (o.stage >= 0 || o.mode >= 0)
                            ? "a record's replay plays the record's stage and mode"
                                                                          : nullptr;
    if (clash) {
        std::fprintf(stderr, "trenzel_headless: %s\n", clash);
        usage(stderr);
        return 2;
    }
    return 0;
}

// The end of a game reaches the screens; here there are none, so it is only told.
class Screens : public IScreenControl {
public:
    explicit Screens(bool print) : print_(print) {}
    void openPause() override {}
    void closePause() override {}
    void fadeToTitle() override
    {
        IGame* game = getCurrentGame();
        if (print_)
            std::printf("frame %d end\n", game ? game->getFrame() : 0);
        ended_ = true;
    }
    // The network client's view of the game (the frame its "end" aims at, a pause).
    int gameFrame() override { return currentGameFrame(); }
    bool gamePaused() override { return isCurrentGamePaused(); }
    bool hasEnded() const { return ended_; }

private:
    bool print_;
    bool ended_ = false;
};

// The game's record goes to one chosen path instead of "record/%d.dat".
class RecordingHooks : public headless::Hooks {
public:
    RecordingHooks(int population, std::FILE* out, std::string path)
        : Hooks(population, out), path_(std::move(path))
    {
    }
    void writeRecord(Game& game) override { written_ = !path_.empty() && writeRecordTo(game, path_); }
    bool isWritten() const { return written_; }

private:
    std::string path_;
    bool written_ = false;
};

void printHash(Game& game, std::uint64_t hash)
{
    std::printf("frame %d hash %016" PRIx64 " objects %zu score %.0f combo %d\n", game.getFrame(), hash,
                game.getObjects().size(), static_cast<double>(game.getScore()), game.getCombo());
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

// A point of score that no other machine adds: from here this machine plays another game.
void diverge(Game& game)
{
    const bool locked = game.isScoreLocked();
    game.setScoreLocked(false);
    game.addScore(1);
    game.setScoreLocked(locked);
}

// The updates of the fade back to the title, in each of which the windowed game still steps.
constexpr long titleFadeSteps = 60;

// What every run of one invocation plays.
struct Plan {
    enum Play { replayWords, replayRecord, live, network } play = replayWords;
    // The words (and settings) of replayWords and live.
    headless::InputFile words;
    // -1: until the game ends (a record's replay).
    long steps = 0;
};

std::vector<InputClientReplay::Participant> freshCopy(const std::vector<InputClientReplay::Participant>& from)
{
    std::vector<InputClientReplay::Participant> out;
    for (const InputClientReplay::Participant& p : from) {
        vesk::Ref<InputStream> stream(new InputStream);
        for (std::uint16_t w : p.stream->getWords())
            stream->append(w);
        out.push_back({p.name, stream});
    }
    return out;
}

Plan makePlan(const Options& o)
{
    Plan plan;
    if (!o.replay.empty() && !o.live && o.record.empty()) {
        plan.play = Plan::replayRecord;
    } else {
        if (!o.replay.empty()) {
            // Re-recording: the record's words pressed live. Read once to fail early.
            const Record record = readRecordFile(o.replay);
            GameSettings settings;
            settings.mode = record.header.mode;
            settings.stage = record.header.stage;
            settings.option = record.header.option;
            settings.seed = record.header.seed;
            plan.words = {settings, record.participants};
        } else {
            plan.words = o.input.empty() ? headless::defaultInputFile() : headless::loadInputFile(o.input);
        }
        if (o.stage >= 0)
            plan.words.settings.stage = static_cast<std::int32_t>(o.stage);
        if (o.mode >= 0)
            plan.words.settings.mode = static_cast<std::int32_t>(o.mode);
        plan.play = o.net.enabled()                           ? Plan::network
                    : o.live || o.bot || !o.record.empty() ? Plan::live
                                                            : Plan::replayWords;
    }
    if (o.stepsGiven)
        plan.steps = o.steps;
    else if (plan.play == Plan::replayRecord)
        plan.steps = -1;
    else if (plan.play == Plan::live && o.bot)
        plan.steps = static_cast<long>(maxRecordWords);
    else if (plan.play == Plan::live)
        plan.steps = plan.words.participants.empty() ? 0 : static_cast<long>(plan.words.participants[0].stream->size());
    else
        plan.steps = o.steps;
    return plan;
}

// The current input client of one run, and the settings its game starts with. A network game
// keeps its session in `net`.
GameSettings prepare(const Plan& plan, const Options& o, std::unique_ptr<headless::NetworkSession>& net,
                     std::shared_ptr<headless::ScriptClient>& script)
{
    GameSettings settings = plan.words.settings;
    switch (plan.play) {
    case Plan::network: {
        headless::NetworkSession::Words words;
        if (o.randomInput >= 0) {
            words = headless::randomWords(static_cast<std::uint32_t>(o.randomInput));
        } else {
            const std::vector<std::uint16_t> script = plan.words.participants.front().stream->getWords();
            words = [script](long step) {
                return step < static_cast<long>(script.size()) ? script[static_cast<std::size_t>(step)]
                                                               : std::uint16_t(0);
            };
        }
        net = std::make_unique<headless::NetworkSession>(o.net, plan.words.settings, std::move(words));
        settings = net->getSettings();
        Services::setInputClient(net->getClient());
        break;
    }
    case Plan::replayRecord:
        settings = GameSettings();
        settings.replayPath = o.replay;
        loadReplay(settings);
        break;
    case Plan::live:
        script = std::make_shared<headless::ScriptClient>(plan.words.participants);
        Services::setInputClient(script);
        break;
    case Plan::replayWords:
        Services::setInputClient(std::make_shared<InputClientReplay>(freshCopy(plan.words.participants)));
        break;
    }
    if (o.seedGiven)
        settings.seed = static_cast<std::int32_t>(o.seed);
    return settings;
}

struct Run {
    // Every frame's state hash, frame 1 first.
    std::vector<std::uint64_t> hashes;
    long steps = 0;
    double seconds = 0;
    bool recordWritten = false;
    StepTimes times;
    // A network game's session, for its statistics.
    std::unique_ptr<headless::NetworkSession> net;
};

// One game. The first run prints; a run with a reference compares every frame with it and
// stops at the first that differs (its hashes then end there).
Run play(const Plan& plan, const Options& o, long threads, bool print, const Run* reference)
{
    vesk::Ref<MessageServer> server(new MessageServer);
    Services::setMessageServer(server.get());
    Config config("");
    config.setThread(static_cast<int>(threads));
    Services::setConfig(&config);
    Screens screens(print);
    setScreenControl(&screens);
    RecordingHooks hooks(static_cast<int>(o.population), print ? stdout : nullptr, o.record);
    hooks.setRocks(o.rocks);
    hooks.setFirstScene(static_cast<int>(o.scene));
    const bool everyFrame = o.verify || reference;

    Run run;
    StepTimes times;
    using Clock = std::chrono::steady_clock;
    {
        std::shared_ptr<headless::ScriptClient> script;
        const GameSettings settings = prepare(plan, o, run.net, script);
        std::unique_ptr<headless::Bot> bot;
        if (o.bot && script)
            bot = std::make_unique<headless::Bot>();
        Game game(settings, &hooks);
        const unsigned idBase = game.getIdBase();
        if (o.times && print)
            game.setStepTimes(&times);
        // A record's replay ends at the latest one step after its longest possible stream.
        const long steps = plan.steps >= 0 ? plan.steps : static_cast<long>(maxRecordWords) + 1;
        // The steps after the game's end: a record's replay stops at once; the windowed game
        // steps a live game through the fade back to the title and records those steps, and a
        // live game that ran on would record (and report) a game nobody plays; words played as a
        // replay run on (-1), which the stand-in games use.
        const long stepsAfterEnd = plan.steps < 0 ? 0 : plan.play == Plan::live ? titleFadeSteps : -1;
        long afterEnd = 0;
        const Clock::time_point start = Clock::now();
        for (long i = 0; i < steps; ++i) {
            if (stepsAfterEnd >= 0 && screens.hasEnded() && afterEnd++ == stepsAfterEnd)
                break;
            if (run.net) {
                run.net->beforeStep(i);
                if (run.net->hasEnded())
                    break;
            }
            hooks.beforeStep(game);
            if (game.getFrame() + 1 == o.divergeAt)
                diverge(game);
            if (bot)
                script->setNextWord(0, bot->word(game, 0));
            game.step();
            ++run.steps;
            if (o.traceWords && print)
                printWords(game);
            const bool shown = print && game.getFrame() % o.every == 0;
            if (!everyFrame && !shown)
                continue;
            const std::uint64_t hash = headless::hashState(game, idBase);
            if (everyFrame)
                run.hashes.push_back(hash);
            if (shown)
                printHash(game, hash);
            const std::size_t n = run.hashes.size();
            if (reference && (n > reference->hashes.size() || reference->hashes[n - 1] != hash))
                break;
        }
        run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (run.net)
            run.net->finish(steps);
        if (print) {
            const std::uint64_t hash = headless::hashState(game, idBase);
            if (game.getFrame() % o.every != 0)
                printHash(game, hash);
            std::printf("final frame %d score %.0f hash %016" PRIx64 "\n", game.getFrame(),
                        static_cast<double>(game.getScore()), hash);
        }
        game.finish();
        game.writeRecord();
        run.recordWritten = hooks.isWritten();
    }
    run.times = times;

    setScreenControl(nullptr);
    Services::clear();
    return run;
}

// 3 when the second run computed another frame.
int verify(const Plan& plan, const Options& o, const Run& first)
{
    const long threads = o.verifyThreads ? o.verifyThreads : o.threads;
    Options quiet = o;
    quiet.record.clear();
    quiet.times = false;
    const Run second = play(plan, quiet, threads, false, &first);
    const std::size_t n = second.hashes.size();
    const bool same = n == first.hashes.size() && (n == 0 || second.hashes.back() == first.hashes.back());
    if (same) {
        std::printf("verify frames %zu threads %ld and %ld: same\n", n, o.threads, threads);
    } else if (n > first.hashes.size()) {
        std::printf("verify frame %zu: the second run (threads %ld) went on past the first's end\n", n, threads);
    } else if (n < first.hashes.size() && (n == 0 || second.hashes.back() == first.hashes[n - 1])) {
        std::printf("verify frame %zu: the second run (threads %ld) ended before the first\n", n + 1, threads);
    } else {
        std::printf("verify frame %zu differs: %016" PRIx64 " then %016" PRIx64 " (threads %ld and %ld)\n", n,
                    first.hashes[n - 1], second.hashes.back(), o.threads, threads);
    }
    std::printf("time verify steps %ld seconds %.3f steps-per-second %.1f threads %ld\n", second.steps,
                second.seconds, second.seconds > 0 ? static_cast<double>(second.steps) / second.seconds : 0.0,
                threads);
    return same ? 0 : 3;
}

int run(const Options& o)
{
    // A record cut short plays on with zero words, as in the game; the output says so.
    if (!o.replay.empty()) {
        const Record record = readRecordFile(o.replay);
        if (!record.damage.empty())
            std::printf("damaged %s\n", record.damage.c_str());
    }
    const Plan plan = makePlan(o);
    const Run first = play(plan, o, o.threads, true, nullptr);
    std::printf("time steps %ld seconds %.3f steps-per-second %.1f threads %ld\n", first.steps, first.seconds,
                first.seconds > 0 ? static_cast<double>(first.steps) / first.seconds : 0.0, o.threads);
    if (o.times)
        std::printf("time walk %.3f grid %.3f collision %.3f removal %.3f\n", first.times.walk, first.times.grid,
                    first.times.collision, first.times.removal);
    if (first.net)
        first.net->printStatistics(stdout);
    if (!o.record.empty() && !first.recordWritten) {
        std::fflush(stdout);
        std::fprintf(stderr, "trenzel_headless: cannot write the record %s\n", o.record.c_str());
        return 1;
    }
    if (first.net && first.net->hasDesync())
        return 4;
    return o.verify ? verify(plan, o, first) : 0;
}

} // namespace

int main(int argc, char** argv)
{
    // As the game: names convert as they would there; the output's numbers stay plain.
    vesk::useEnvironmentLocale();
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
