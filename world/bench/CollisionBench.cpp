// The collision phase of one step: every solid tests its neighbours (on the main thread, or on
// the collision threads and the main thread once it waits) and the messages are merged and
// queued. The field grows with the count, so the density and the pairs per solid stay the same
// and the cost per solid shows how the phase scales. "share" 0 hands every phase to every thread
// (as before the split was decided by the solid count), 1 is the game's rule: a thread per
// World::defaultSolidsPerThread solids, no helpers below a few; the counter phase_threads says
// how many took part. "bands" 0 builds a shared phase's index whole on the main thread, as
// before it was built in bands on every thread; 1 is the game's way.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "world/MessageServer.h"
#include "world/World.h"
#include "world/tests/Scene.h"

namespace trenzel {
namespace {

void collisionPhase(benchmark::State& state)
{
    const int solids = static_cast<int>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    const bool byCount = state.range(2) != 0;
    const bool bands = state.range(3) != 0;
    vesk::Ref<MessageServer> server(new MessageServer);
    setMessageServer(server.get());
    {
        World world(threads);
        world.setSolidsPerThread(byCount ? World::defaultSolidsPerThread : 0);
        world.setIndexBands(bands);
        // Bodies that never die, entered into the grid by one walk. The largest count fills the
        // grid's field.
        const float half = 1450.0f * std::sqrt(static_cast<float>(solids) / 20000.0f);
        new test::Scene(7, solids, 1 << 30, half);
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
        const double pairs = static_cast<double>(messages) / 2 / static_cast<double>(state.iterations());
        state.counters["pairs"] = benchmark::Counter(pairs);
        state.counters["phase_threads"] = benchmark::Counter(world.getPhaseThreads());
        state.counters["pairs/solid"] = benchmark::Counter(pairs / solids);
        // Seconds per solid.
        state.counters["per_solid"] = benchmark::Counter(static_cast<double>(solids) * state.iterations(),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    setMessageServer(nullptr);
}

BENCHMARK(collisionPhase)
    ->ArgNames({"solids", "threads", "share", "bands"})
    ->ArgsProduct({{1000, 5000, 20000}, {1, 2, 4, 8}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    // On a shared machine the fastest of several repetitions (--benchmark_repetitions) is the
    // figure least disturbed by other load.
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });

} // namespace
} // namespace trenzel
