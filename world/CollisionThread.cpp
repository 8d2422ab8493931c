#include "world/CollisionThread.h"

#include <algorithm>
#include <thread>

#include "vesk/CollisionModel.h"
#include "world/Solid.h"
#include "world/World.h"

namespace trenzel {

namespace {
thread_local CollisionBatch* running = nullptr;

// Sets the calling thread's running batch for one scope.
class Running {
public:
    explicit Running(CollisionBatch* batch) : previous_(running) { running = batch; }
    ~Running() { running = previous_; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    CollisionBatch* previous_;
};

// Watches the flag for a few scheduler rounds before the caller blocks: a step that follows soon
// (or work that ends soon) is then taken up without waking a sleeping thread, whose notification
// costs a round trip; yielding leaves the processor to threads that have work.
void awhile(const std::atomic<bool>& flag)
{
    constexpr int rounds = 256;
    for (int i = 0; i < rounds && !flag.load(std::memory_order_acquire); ++i)
        std::this_thread::yield();
}

// The row-major index of the cell of the box's minimum corner, clamped into the grid.
std::uint32_t cellKey(const World::Grid& grid, const vesk::Box& box)
{
    const World::Grid::CellIndex c = grid.cellOf(box.minimum());
    const int x = std::clamp(c.x, 0, grid.getCountX() - 1);
    const int y = std::clamp(c.y, 0, grid.getCountY() - 1);
    const int z = std::clamp(c.z, 0, grid.getCountZ() - 1);
    return static_cast<std::uint32_t>((z * grid.getCountY() + y) * grid.getCountX() + x);
}
} // namespace

CollisionBatch::CollisionBatch()
{
    order_.reserve(1024);
    segments_.reserve(1024);
    messages_.reserve(1024);
}

void CollisionBatch::assign(const std::vector<Solid*>& solids, std::size_t first, std::size_t stride)
{
    solids_ = &solids;
    first_ = first;
    stride_ = stride;
    count_ = first < solids.size() ? (solids.size() - first + stride - 1) / stride : 0;
}

void CollisionBatch::clear()
{
    solids_ = nullptr;
    count_ = 0;
    segments_.clear();
    messages_.clear();
}

CollisionBatch* CollisionBatch::current() { return running; }

void CollisionBatch::run()
{
    segments_.assign(count_, Segment{0, 0});
    order_.clear();
    World* world = World::current();
    for (std::size_t i = 0; i < count_; ++i) {
        std::uint64_t key = 0;
        vesk::ICollisionModel* model = solid(i)->getCollisionModel();
        if (world && model)
            key = cellKey(world->getGrid(), model->getBoundingBox());
        order_.push_back(key << 32 | i);
    }
    std::sort(order_.begin(), order_.end());
    const Running scope(this);
    for (std::uint64_t key : order_) {
        Segment& s = segments_[static_cast<std::uint32_t>(key)];
        s.begin = messages_.size();
        try {
            solid(static_cast<std::uint32_t>(key))->collide();
        } catch (...) {
            s.end = messages_.size();
            throw;
        }
        s.end = messages_.size();
    }
}

CollisionThread::CollisionThread() { launch(); }

CollisionThread::~CollisionThread() { stop(); }

void CollisionThread::start()
{
    {
        vesk::ScopedLock lock(doneMutex_);
        done_ = false;
    }
    {
        vesk::ScopedLock lock(goMutex_);
        go_ = true;
    }
    // Outside the mutex: the worker that takes the notification need not wait for it.
    goCondition_.notify();
}

void CollisionThread::wait()
{
    awhile(done_);
    {
        vesk::ScopedLock lock(doneMutex_);
        while (!done_)
            doneCondition_.wait(lock);
    }
    if (failure_) {
        std::exception_ptr failure = failure_;
        failure_ = nullptr;
        std::rethrow_exception(failure);
    }
}

void CollisionThread::stop()
{
    if (!getHandle())
        return;
    {
        vesk::ScopedLock lock(goMutex_);
        stop_ = true;
        go_ = true;
    }
    goCondition_.notify();
    join();
}

int CollisionThread::run()
{
    for (;;) {
        awhile(go_);
        {
            vesk::ScopedLock lock(goMutex_);
            while (!go_)
                goCondition_.wait(lock);
            go_ = false;
            if (stop_)
                break;
        }
        try {
            batch_.run();
        } catch (...) {
            failure_ = std::current_exception();
        }
        {
            vesk::ScopedLock lock(doneMutex_);
            done_ = true;
        }
        doneCondition_.notify();
    }
    return 0;
}

} // namespace trenzel
