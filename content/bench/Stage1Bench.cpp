// Stage 1 through its three scenes (10,620 steps) on "normal" and "future" with one thread:
// steps per second over the whole run (counter steps_per_second). The ship waits off the field,
// so nothing shoots and the scripts' enemies live out their paths.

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

// Scene1, Scene2 and Scene3 end at these frames, one step apart each.
constexpr int stageSteps = 3121 + 2701 + 4801;

class Stage1Hooks : public StageHooks {
public:
    IPlayer* createShip(Game&, int, const std::string&, const vesk::Ref<IInput>&) override { return new ChargeShip; }
};

void BM_Stage1(benchmark::State& state)
{
    vesk::Ref<MessageServer> server(new MessageServer);
    Services::setMessageServer(server.get());
    Config config("no-config");
    config.setThread(1);
    Services::setConfig(&config);
    Stage1Hooks hooks;
    long steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Services::setInputClient(std::make_shared<Participants>(1));
        GameSettings settings;
        settings.mode = static_cast<int>(state.range(0));
        settings.stage = 1;
        settings.seed = 1;
        auto game = std::make_unique<Game>(settings, &hooks);
        static_cast<ChargeShip*>(game->getPlayer(0))->place(vesk::vector4(-1000, -1400, 0, 1));
        state.ResumeTiming();
        for (int i = 0; i < stageSteps; ++i)
            game->step();
        steps += stageSteps;
        state.PauseTiming();
        game->finish();
        game.reset();
        state.ResumeTiming();
    }
    state.counters["steps_per_second"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
    Services::clear();
}

// Argument: the mode, 1 "normal" or 4 "future".
BENCHMARK(BM_Stage1)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
