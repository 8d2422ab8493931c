#pragma once
// The work of the collision phase and the worker threads that run it: between two steps every
// solid runs collide(); the collide messages they send are kept per thread, with the solid they
// came from, until the next step queues them solid by solid in id order.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "vesk/Thread.h"

namespace trenzel {

class CollideMessage;
class CollisionIndex;
class Solid;

// What one thread's share of a collision phase sent. Its own cache lines: the thread writes it for
// every message.
class alignas(64) CollisionBatch {
public:
    CollisionBatch();

    // The batch that collects on the calling thread, or null.
    static CollisionBatch* current();
    void keep(CollideMessage* message) { messages_.push_back(message); }

private:
    friend class CollisionWork;
    // The messages [begin, end) came from the solid at index solid of the phase's list.
    struct Run {
        std::uint32_t solid, begin, end;
    };
    std::vector<Run> runs_;
    std::vector<CollideMessage*> messages_;
    std::exception_ptr failure_;
    std::uint32_t failedSolid_ = 0;
};

// The solids of one collision phase, handed out in runs of neighbours in the grid to whichever
// thread asks next, so that a thread that was late to wake (or the main thread, once it is free)
// takes what is left instead of waiting for a fixed share. Who ran a solid changes nothing that is
// delivered: the messages are gathered solid by solid in id order.
class CollisionWork {
public:
    // Solids per run: neighbours in the grid one after the other keep their data in the cache.
    static constexpr std::size_t runLength = 64;

    // One batch for each thread that takes part, the main thread's being batch 0.
    explicit CollisionWork(std::size_t batches);

    // Main thread, while nobody works: the phase's solids in id order and for each the grid cell
    // (below cells) it is handed out by. The list stays unchanged until collect(). Without
    // byCell (a phase of one thread) they are handed out in id order.
    void assign(const std::vector<Solid*>& solids, const std::vector<std::uint32_t>& cellOfSolid,
                std::uint32_t cells, bool byCell = true);
    // Runs collide() for the solids not taken yet, on the calling thread, keeping the messages in
    // the given batch. A solid that throws is noted and the work goes on.
    void work(std::size_t batch);
    // Main thread, once every work() has returned: appends the messages in sender order (solid by
    // solid in id order, each solid's in the order it sent them) and empties the batches. Returns
    // the failure of the first solid in id order that threw, or null.
    std::exception_ptr collect(std::vector<CollideMessage*>& out);
    // Drops everything kept (the messages were never queued, their pools take them back).
    void clear();

private:
    const std::vector<Solid*>* solids_ = nullptr;
    // Indices into *solids_ in cell order (id order within a cell).
    std::vector<std::uint32_t> order_;
    std::vector<std::uint32_t> spare_;
    std::vector<std::unique_ptr<CollisionBatch>> batches_;
    // Per solid, the batch and messages of its run; rebuilt by collect().
    struct Origin {
        std::uint32_t batch, begin, end;
    };
    std::vector<Origin> origins_;
    // The next run to hand out; its own cache line, every thread takes from it.
    alignas(64) std::atomic<std::size_t> nextRun_{0};
};

// A collision phase that threads share: first the bands of the collision index, then the solids'
// collide(). The main thread opens it, builds bands with the helpers, finishes the index and
// later, once it finds no solid left, closes it. A helper that wakes late, after the close, finds
// it closed and touches nothing, so the main thread never waits for a helper that has not begun:
// only for the work that helpers hold.
class CollisionThread;

class SharedPhase {
public:
    // Main thread, while no helper is inside: the index's bands (from its prepare), the work,
    // and the helpers that take part (helper k with batch k + 1). Wakes the first of them; each
    // helper that comes wakes two more, so that the main thread pays for two wake-ups, not all.
    void open(CollisionIndex& index, std::size_t parts, CollisionWork& work, CollisionThread* const* helpers,
              std::size_t helperCount);
    // A helper with its batch: takes bands, then, once the index is finished, solids, until none
    // is left. Does nothing in a closed phase.
    void join(std::size_t batch);
    // Main thread, after open: builds bands until none is left, waits for those that helpers
    // build and finishes the index. The helpers go on to the solids.
    void buildIndex();
    // Main thread, once its own share of the solids found none left: returns when no helper is
    // inside any more; from then on the phase is closed.
    void close();

private:
    void buildBands();
    void wakeHelpers();

    CollisionIndex* index_ = nullptr;
    CollisionWork* work_ = nullptr;
    std::size_t parts_ = 0;
    CollisionThread* const* helpers_ = nullptr;
    std::size_t helperCount_ = 0;
    alignas(64) std::atomic<std::size_t> nextHelper_{0};
    alignas(64) std::atomic<std::size_t> nextPart_{0};
    alignas(64) std::atomic<std::size_t> builtParts_{0};
    std::atomic<bool> indexBuilt_{false};
    alignas(64) std::atomic<bool> open_{false};
    std::atomic<int> inside_{0};
};

class CollisionThread : public vesk::Thread {
public:
    // The thread starts at once and waits for work.
    CollisionThread();
    // Stops and joins the thread.
    ~CollisionThread() override;

    // Main thread: the worker takes part in the phase with the batch.
    void start(SharedPhase& phase, std::size_t batch);
    // Returns once the worker has ended what it was started for last.
    void wait();
    void stop();

    int run() override;

private:
    // A flag with a wake-up for the one thread that waits on it. Raising it never waits for the
    // waiter to take the wake-up (a Condition's notify does), and posts only to a waiter that
    // sleeps, so the semaphore never holds more than one count.
    class Gate {
    public:
        explicit Gate(bool raised) : raised_(raised) {}
        void raise();
        void lower();
        // Returns once the flag is raised; leaves it raised. With spin, watches it a while
        // before sleeping.
        void wait(bool spin);

    private:
        std::atomic<bool> raised_; // mutex_
        bool sleeping_ = false;    // mutex_
        vesk::Mutex mutex_;
        vesk::Semaphore wake_;
    };

    // Set before go_ is raised; a worker that wakes late may read them while the next start
    // writes them.
    std::atomic<SharedPhase*> phase_{nullptr};
    std::atomic<std::size_t> batch_{0};
    std::atomic<bool> stop_{false};
    Gate go_{false};
    Gate done_{true};
};

} // namespace trenzel
