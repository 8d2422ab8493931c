// The headless verifier's pace: a checked-in replay loaded by the game's replay loader and
// played to its end with the state hashed every frame, as `trenzel_headless --verify` does,
// reported in steps per second, with and without collision threads.

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "config/Config.h"
#include "input/ReplayRecord.h"
#include "input/ScreenControl.h"
#include "tools/headless/Scene.h"
#include "tools/headless/StateHash.h"
#include "world/Game.h"
#include "world/MessageServer.h"
#include "world/Object.h"
#include "world/Services.h"

namespace trenzel {
namespace {

class Screens : public IScreenControl {
public:
    void openPause() override {}
    void closePause() override {}
    void fadeToTitle() override { ended_ = true; }
    bool ended_ = false;
};

void verifyReplay(benchmark::State& state)
{
    const int threads = static_cast<int>(state.range(0));
    long steps = 0;
    std::uint64_t fold = 0;
    for (auto _ : state) {
        vesk::Ref<MessageServer> server(new MessageServer);
        Services::setMessageServer(server.get());
        Config config("");
        config.setThread(threads);
        Services::setConfig(&config);
        Screens screens;
        setScreenControl(&screens);
        // The real game, as the checked-in replays are blessed.
        headless::Hooks hooks(0, nullptr);
        {
            GameSettings settings;
            settings.replayPath = TRENZEL_SOURCE_DIR "/tools/headless/replays/duo.dat";
            loadReplay(settings);
            const unsigned idBase = Object::getLastId();
            Game game(settings, &hooks);
            while (!screens.ended_) {
                hooks.beforeStep(game);
                game.step();
                ++steps;
                fold ^= headless::hashState(game, idBase);
            }
            game.finish();
        }
        setScreenControl(nullptr);
        Services::clear();
    }
    benchmark::DoNotOptimize(fold);
    state.counters["steps/s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}

BENCHMARK(verifyReplay)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace trenzel
