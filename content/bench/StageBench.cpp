// Each stage alone, side by side, on "normal" and "future" with one and with eight threads: its
// scenes, the boss (whose clock runs out, since the ship waits off the field and nothing shoots),
// its death sequence and the end scene, until the stage is over (stage 1: about 21,600 steps).
// Beside them the whole game, every stage in a row until the ending. Steps per second over the
// whole run (counter steps_per_second) and as a multiple of real time (counter times_real_time);
// the steps of the run (counter steps).

#include <benchmark/benchmark.h>

#include <memory>

#include "config/Config.h"
#include "content/StageBase.h"
#include "content/StageHooks.h"
#include "content/tests/ContentFixture.h"
#include "world/Game.h"
#include "world/MessageServer.h"
#include "world/Services.h"

namespace {

using namespace trenzel;
using namespace trenzel::test;

// Longer than the stage, or the whole game, can last.
constexpr int maxSteps = 40000;
constexpr int maxGameSteps = 5 * maxSteps;

unsigned stageId(Game& game)
{
    for (const auto& e : game.getObjects())
        if (dynamic_cast<StageBase*>(e.second))
            return e.first;
    return 0;
}

class StageBenchHooks : public StageHooks {
public:
    IPlayer* createShip(Game&, int, const std::string&, const vesk::Ref<IInput>&) override { return new ChargeShip; }
    void openEnding(Game&) override { ending_ = true; }
    bool ending_ = false;
};

void BM_Stage(benchmark::State& state)
{
    vesk::Ref<MessageServer> server(new MessageServer);
    Services::setMessageServer(server.get());
    Config config("no-config");
    config.setThread(static_cast<int>(state.range(2)));
    Services::setConfig(&config);
    StageBenchHooks hooks;
    long steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Services::setInputClient(std::make_shared<Participants>(1));
        GameSettings settings;
        settings.stage = static_cast<int>(state.range(0));
        settings.mode = static_cast<int>(state.range(1));
        settings.seed = 1;
        auto game = std::make_unique<Game>(settings, &hooks);
        static_cast<ChargeShip*>(game->getPlayer(0))->place(vesk::vector4(-1000, -1400, 0, 1));
        const unsigned stage = stageId(*game);
        state.ResumeTiming();
        int n = 0;
        if (settings.stage == 0) {
            // Through every stage: each clear makes the next, the last opens the ending.
            hooks.ending_ = false;
            while (n < maxGameSteps && !hooks.ending_ && stageId(*game)) {
                game->step();
                ++n;
            }
        } else {
            while (n < maxSteps && game->findObject(stage)) {
                game->step();
                ++n;
            }
        }
        steps += n;
        state.counters["steps"] = n;
        state.PauseTiming();
        game->finish();
        game.reset();
        state.ResumeTiming();
    }
    state.counters["steps_per_second"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
    state.counters["times_real_time"] = benchmark::Counter(static_cast<double>(steps) / 60.0, benchmark::Counter::kIsRate);
    Services::clear();
}

// Arguments: the stage (0: the whole game), the mode (1 "normal" or 4 "future") and the "thread"
// setting.
BENCHMARK(BM_Stage)->ArgNames({"stage", "mode", "threads"})->ArgsProduct({{1, 2, 3, 4, 5, 0}, {1, 4}, {1, 8}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
