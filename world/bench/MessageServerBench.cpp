// Messages through the message server's per-thread pools: each thread sends collide messages
// (what the collision threads send) and update messages (what the walk sends) to receivers of
// its own, which take them as the walk does, and the pools are rewound between rounds as between
// steps. The figure is messages per second over all threads, pool look-up and handing out
// included; with the pools apart, it should grow with the threads.

#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "vesk/Object.h"
#include "vesk/Thread.h"
#include "world/MessageServer.h"
#include "world/tests/Probe.h"

namespace trenzel {
namespace {

using test::Thing;

constexpr int receivers = 64;

// A thread's receivers, made and released on the main thread (objects are made there).
struct Receivers {
    std::vector<Thing*> all;
    Receivers()
    {
        for (int r = 0; r < receivers; ++r) {
            all.push_back(new Thing);
            all.back()->clearMessages(); // its construct message
        }
    }
    ~Receivers()
    {
        for (Thing* t : all) {
            t->clearMessages();
            t->release();
        }
    }
    Receivers(const Receivers&) = delete;
    Receivers& operator=(const Receivers&) = delete;
};
// Messages per receiver and thread in one round: sixteen thousand a thread, so that the hand-off
// of a round to the threads (tens of microseconds) does not hide the pools.
constexpr int perReceiver = 256;

// One thread's share of a round.
std::size_t sendRound(IMessageServer& server, Receivers& to)
{
    const vesk::vector4 position(1, 2, 3, 1), normal(0, 1, 0, 0);
    for (int k = 0; k < perReceiver; ++k) {
        for (int r = 0; r < receivers; ++r) {
            GameObject* from = to.all[static_cast<std::size_t>((r + 1) % receivers)];
            if (k % 4 == 0)
                server.sendUpdate(nullptr, to.all[static_cast<std::size_t>(r)]);
            else
                server.sendCollide(from, to.all[static_cast<std::size_t>(r)], position, normal, 0.5f);
        }
        // Taken as the walk takes them: the pool hands the same messages out again only after
        // a rewind.
        for (Thing* t : to.all)
            t->clearMessages();
    }
    return static_cast<std::size_t>(perReceiver) * receivers;
}

void messageTraffic(benchmark::State& state)
{
    const int threads = static_cast<int>(state.range(0));
    vesk::Ref<MessageServer> server(new MessageServer);
    setMessageServer(server.get());

    // Rounds are handed to the helpers by number; each helper answers by counting down.
    std::mutex lock;
    std::condition_variable changed;
    std::uint64_t round = 0;
    int busy = 0;
    bool stop = false;
    std::vector<std::uint32_t> ids(static_cast<std::size_t>(threads), 0);
    std::vector<std::unique_ptr<Receivers>> sets;
    for (int h = 0; h < threads; ++h)
        sets.push_back(std::make_unique<Receivers>());
    std::vector<std::thread> helpers;
    busy = threads - 1; // each helper counts itself off once it has told its id
    for (int h = 1; h < threads; ++h)
        helpers.emplace_back([&, h] {
            Receivers& to = *sets[static_cast<std::size_t>(h)];
            std::uint64_t seen = 0;
            {
                std::unique_lock<std::mutex> guard(lock);
                ids[static_cast<std::size_t>(h)] = vesk::currentThreadId();
                --busy;
                changed.notify_all();
            }
            for (;;) {
                {
                    std::unique_lock<std::mutex> guard(lock);
                    changed.wait(guard, [&] { return stop || round != seen; });
                    if (stop)
                        break;
                    seen = round;
                }
                sendRound(*server, to);
                std::unique_lock<std::mutex> guard(lock);
                if (--busy == 0)
                    changed.notify_all();
            }
        });
    {
        // Registered by the main thread while no helper sends, as the world does.
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [&] { return busy == 0; });
    }
    for (int h = 1; h < threads; ++h)
        server->addThread(ids[static_cast<std::size_t>(h)]);

    Receivers& to = *sets[0];
    std::size_t messages = 0;
    for (auto _ : state) {
        {
            std::unique_lock<std::mutex> guard(lock);
            busy = threads - 1;
            ++round;
        }
        changed.notify_all();
        messages += sendRound(*server, to);
        {
            std::unique_lock<std::mutex> guard(lock);
            changed.wait(guard, [&] { return busy == 0; });
        }
        messages += static_cast<std::size_t>(threads - 1) * perReceiver * receivers;
        server->rewind();
    }
    {
        std::unique_lock<std::mutex> guard(lock);
        stop = true;
    }
    changed.notify_all();
    for (auto& t : helpers)
        t.join();
    state.counters["messages/s"] = benchmark::Counter(static_cast<double>(messages), benchmark::Counter::kIsRate);
    state.counters["per_thread"] =
        benchmark::Counter(static_cast<double>(messages) / threads, benchmark::Counter::kIsRate);
    setMessageServer(nullptr);
}

BENCHMARK(messageTraffic)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

} // namespace
} // namespace trenzel
