#pragma once
// The work of the collision phase on one thread, and the worker threads that run it: between two
// steps a worker runs collide() for the solids dealt to it and keeps the collide messages they
// send in its own batch, which the next step delivers.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include "vesk/Thread.h"

namespace trenzel {

class CollideMessage;
class Solid;

// The solids dealt to one thread and the collide messages they send, kept per solid. Its own
// cache lines: the running thread writes it for every message.
class alignas(64) CollisionBatch {
public:
    CollisionBatch();

    // Main thread, while the batch does not run: the batch's solids are solids[first],
    // solids[first + stride] and so on. The list stays unchanged until clear().
    void assign(const std::vector<Solid*>& solids, std::size_t first, std::size_t stride);
    std::size_t size() const { return count_; }
    // Appends the messages that the i-th solid of the batch sent, in the order it sent them.
    void appendMessages(std::size_t i, std::vector<CollideMessage*>& out) const
    {
        if (i >= segments_.size())
            return;
        for (std::size_t m = segments_[i].begin; m < segments_[i].end; ++m)
            out.push_back(messages_[m]);
    }
    // Drops the solids and the messages.
    void clear();

    // Runs collide() for every solid on the calling thread, neighbours in the grid one after the
    // other so that their data is still in the cache. Collide messages sent meanwhile on this
    // thread are kept here, apart per solid, so the order changes nothing that is delivered.
    // Stops at a solid that throws and rethrows; its messages so far are kept.
    void run();
    // The batch that runs on the calling thread, or null.
    static CollisionBatch* current();
    void keep(CollideMessage* message) { messages_.push_back(message); }

private:
    Solid* solid(std::size_t i) const { return (*solids_)[first_ + i * stride_]; }

    struct Segment {
        std::size_t begin, end;
    };
    const std::vector<Solid*>* solids_ = nullptr;
    std::size_t first_ = 0;
    std::size_t stride_ = 1;
    std::size_t count_ = 0;
    // Grid cell above, index in the batch below.
    std::vector<std::uint64_t> order_;
    // Per solid, its messages in messages_.
    std::vector<Segment> segments_;
    std::vector<CollideMessage*> messages_;
};

class CollisionThread : public vesk::Thread {
public:
    // The thread starts at once and waits for work.
    CollisionThread();
    // Stops and joins the thread.
    ~CollisionThread() override;

    // Main thread, while the worker waits.
    CollisionBatch& getBatch() { return batch_; }

    // Runs the batch on the worker.
    void start();
    // Returns once the work started last is done; rethrows what collide() raised there.
    void wait();
    void stop();

    int run() override;

private:
    CollisionBatch batch_;
    std::exception_ptr failure_;
    bool stop_ = false;
    // Written under their mutexes; atomic so that the other side can watch them for a moment
    // before it blocks on the condition.
    std::atomic<bool> go_{false};  // goMutex_
    std::atomic<bool> done_{true}; // doneMutex_
    vesk::Mutex goMutex_;
    vesk::Mutex doneMutex_;
    vesk::Condition goCondition_;
    vesk::Condition doneCondition_;
};

} // namespace trenzel
