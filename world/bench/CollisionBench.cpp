// The collision phase of one step: every solid tests its neighbours (on the main thread, or
// dealt out to the collision threads) and the messages are merged and queued.

#include <benchmark/benchmark.h>

#include "world/MessageServer.h"
#include "world/World.h"
#include "world/tests/Scene.h"

namespace trenzel {
namespace {

void collisionPhase(benchmark::State& state)
{
    const int solids = static_cast<int>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    vesk::Ref<MessageServer> server(new MessageServer);
    setMessageServer(server.get());
    {
        World world(threads);
        // Bodies that never die, entered into the grid by one walk.
        new test::Scene(7, solids, 1 << 30);
        world.walkObjects();
        std::size_t messages = 0;
        for (auto _ : state) {
            world.collisionPhase();
            world.deliverCollisions();
            state.PauseTiming();
            for (auto& entry : world.getObjects()) {
                messages += entry.second->getMessages().size();
                entry.second->clearMessages();
            }
            server->rewind();
            state.ResumeTiming();
        }
        state.counters["pairs"] = benchmark::Counter(static_cast<double>(messages) / 2 / state.iterations());
        state.counters["solids/s"] =
            benchmark::Counter(static_cast<double>(solids) * state.iterations(), benchmark::Counter::kIsRate);
    }
    setMessageServer(nullptr);
}

BENCHMARK(collisionPhase)
    ->ArgNames({"solids", "threads"})
    ->ArgsProduct({{1000, 5000, 20000}, {1, 2, 4, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
} // namespace trenzel
