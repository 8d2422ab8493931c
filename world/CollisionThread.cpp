#include "world/CollisionThread.h"

#include <algorithm>
#include <array>
#include <thread>

#include "world/CollisionIndex.h"
#include "world/Prefetch.h"
#include "world/Solid.h"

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

void pause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// The main thread watches for the workers' end a little before it sleeps: they usually end
// within microseconds of it, and a wake-up costs more. Spins with the processor's pause, never
// by yielding (a system call each round), and for a fixed count, not a time.
void awhile(const std::atomic<bool>& flag)
{
    constexpr int rounds = 4096;
    for (int i = 0; i < rounds && !flag.load(std::memory_order_acquire); ++i)
        pause();
}

// Waits for what another thread is about to end within microseconds: with the processor's
// pause, then, should that thread have lost its processor, giving this one up now and then.
template <class Done>
void until(Done done)
{
    for (int i = 0; !done(); ++i) {
        if (i < 4096)
            pause();
        else
            std::this_thread::yield();
    }
}

} // namespace

CollisionBatch::CollisionBatch()
{
    runs_.reserve(1024);
    messages_.reserve(1024);
}

CollisionBatch* CollisionBatch::current() { return running; }

CollisionWork::CollisionWork(std::size_t batches)
{
    for (std::size_t b = 0; b < batches; ++b)
        batches_.push_back(std::make_unique<CollisionBatch>());
}

void CollisionWork::assign(const std::vector<Solid*>& solids, const std::vector<std::uint32_t>& cellOfSolid,
                           std::uint32_t cells, bool byCell)
{
    // A radix sort by cell, a byte at a time: stable, so a cell's solids stay in id order, and
    // linear in the solids. It never walks the cells, most of which are empty.
    solids_ = &solids;
    const std::size_t count = solids.size();
    order_.resize(count);
    spare_.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        order_[i] = static_cast<std::uint32_t>(i);
    for (unsigned shift = 0; byCell && shift < 32 && cells > 1 && ((cells - 1) >> shift) != 0; shift += 8) {
        std::array<std::uint32_t, 257> start{};
        for (std::uint32_t i : order_)
            ++start[((cellOfSolid[i] >> shift) & 0xffu) + 1];
        for (std::size_t d = 1; d < start.size(); ++d)
            start[d] += start[d - 1];
        for (std::uint32_t i : order_)
            spare_[start[(cellOfSolid[i] >> shift) & 0xffu]++] = i;
        order_.swap(spare_);
    }
    nextRun_.store(0, std::memory_order_relaxed);
}

void CollisionWork::work(std::size_t b)
{
    constexpr std::size_t ahead = 4;
    CollisionBatch& batch = *batches_[b];
    const Running scope(&batch);
    const std::size_t count = order_.size();
    for (;;) {
        const std::size_t first = nextRun_.fetch_add(1, std::memory_order_relaxed) * runLength;
        if (first >= count)
            return;
        const std::size_t last = std::min(first + runLength, count);
        for (std::size_t k = first; k < last; ++k) {
            const std::uint32_t i = order_[k];
            // The solids are cold in this core's cache by now: ask for the first lines of one a few
            // ahead (a piece of debris keeps its kind, group and model there).
            if (k + ahead < last)
                prefetchLines((*solids_)[order_[k + ahead]], 4);
            const auto begin = static_cast<std::uint32_t>(batch.messages_.size());
            try {
                (*solids_)[i]->collide();
            } catch (...) {
                if (!batch.failure_ || i < batch.failedSolid_) {
                    batch.failure_ = std::current_exception();
                    batch.failedSolid_ = i;
                }
            }
            batch.runs_.push_back({i, begin, static_cast<std::uint32_t>(batch.messages_.size())});
        }
    }
}

std::exception_ptr CollisionWork::collect(std::vector<CollideMessage*>& out)
{
    const std::size_t count = solids_ ? solids_->size() : 0;
    // One batch that ran every solid in id order holds its messages in sender order already.
    bool inOrder = batches_[0]->runs_.size() == count;
    for (std::size_t i = 0; inOrder && i < count; ++i)
        inOrder = batches_[0]->runs_[i].solid == i;
    if (inOrder) {
        const CollisionBatch& batch = *batches_[0];
        out.insert(out.end(), batch.messages_.begin(), batch.messages_.end());
        const std::exception_ptr failure = batch.failure_;
        clear();
        return failure;
    }
    origins_.assign(count, Origin{0, 0, 0});
    std::exception_ptr failure;
    std::uint32_t failedSolid = 0;
    for (std::size_t b = 0; b < batches_.size(); ++b) {
        const CollisionBatch& batch = *batches_[b];
        for (const CollisionBatch::Run& run : batch.runs_)
            origins_[run.solid] = {static_cast<std::uint32_t>(b), run.begin, run.end};
        if (batch.failure_ && (!failure || batch.failedSolid_ < failedSolid)) {
            failure = batch.failure_;
            failedSolid = batch.failedSolid_;
        }
    }
    for (const Origin& o : origins_) {
        const std::vector<CollideMessage*>& messages = batches_[o.batch]->messages_;
        out.insert(out.end(), messages.begin() + o.begin, messages.begin() + o.end);
    }
    clear();
    return failure;
}

void CollisionWork::clear()
{
    solids_ = nullptr;
    order_.clear();
    for (auto& batch : batches_) {
        batch->runs_.clear();
        batch->messages_.clear();
        batch->failure_ = nullptr;
    }
}

void SharedPhase::open(CollisionIndex& index, std::size_t parts, CollisionWork& work,
                       CollisionThread* const* helpers, std::size_t helperCount)
{
    index_ = &index;
    work_ = &work;
    parts_ = parts;
    helpers_ = helpers;
    helperCount_ = helperCount;
    nextHelper_.store(0, std::memory_order_relaxed);
    nextPart_.store(0, std::memory_order_relaxed);
    builtParts_.store(0, std::memory_order_relaxed);
    indexBuilt_.store(false, std::memory_order_relaxed);
    open_.store(true, std::memory_order_seq_cst);
    wakeHelpers();
}

void SharedPhase::wakeHelpers()
{
    // A wake-up through the system (and on a virtual machine through its host) costs the waker
    // microseconds.
    for (int i = 0; i < 2; ++i) {
        const std::size_t k = nextHelper_.fetch_add(1, std::memory_order_relaxed);
        if (k >= helperCount_)
            return;
        helpers_[k]->start(*this, k + 1);
    }
}

void SharedPhase::buildBands()
{
    for (;;) {
        const std::size_t part = nextPart_.fetch_add(1, std::memory_order_relaxed);
        if (part >= parts_)
            return;
        index_->buildPart(part);
        builtParts_.fetch_add(1, std::memory_order_acq_rel);
    }
}

void SharedPhase::join(std::size_t batch)
{
    // With close(): either the phase sees this helper inside, or the helper sees it closed.
    inside_.fetch_add(1, std::memory_order_seq_cst);
    if (open_.load(std::memory_order_seq_cst)) {
        wakeHelpers();
        buildBands();
        until([this] { return indexBuilt_.load(std::memory_order_acquire); });
        work_->work(batch);
    }
    inside_.fetch_sub(1, std::memory_order_release);
}

void SharedPhase::buildIndex()
{
    buildBands();
    until([this] { return builtParts_.load(std::memory_order_acquire) == parts_; });
    index_->finishBuild();
    indexBuilt_.store(true, std::memory_order_release);
}

void SharedPhase::close()
{
    open_.store(false, std::memory_order_seq_cst);
    until([this] { return inside_.load(std::memory_order_seq_cst) == 0; });
}

void CollisionThread::Gate::raise()
{
    bool wake;
    {
        vesk::ScopedLock lock(mutex_);
        raised_ = true;
        wake = sleeping_;
        sleeping_ = false;
    }
    if (wake)
        wake_.post();
}

void CollisionThread::Gate::lower()
{
    vesk::ScopedLock lock(mutex_);
    raised_ = false;
}

void CollisionThread::Gate::wait(bool spin)
{
    if (spin)
        awhile(raised_);
    vesk::ScopedLock lock(mutex_);
    while (!raised_) {
        sleeping_ = true;
        mutex_.unlock();
        wake_.wait();
        mutex_.lock();
    }
}

CollisionThread::CollisionThread() { launch(); }

CollisionThread::~CollisionThread() { stop(); }

void CollisionThread::start(SharedPhase& phase, std::size_t batch)
{
    // A thread that could not be made stays done; the others and the main thread take its part.
    if (!getHandle())
        return;
    phase_.store(&phase, std::memory_order_relaxed);
    batch_.store(batch, std::memory_order_relaxed);
    done_.lower();
    go_.raise();
}

void CollisionThread::wait() { done_.wait(true); }

void CollisionThread::stop()
{
    if (!getHandle())
        return;
    stop_ = true;
    go_.raise();
    join();
}

int CollisionThread::run()
{
    for (;;) {
        // Between steps and in steps too small to share, the worker sleeps.
        go_.wait(false);
        go_.lower();
        if (stop_)
            break;
        phase_.load(std::memory_order_relaxed)->join(batch_.load(std::memory_order_relaxed));
        done_.raise();
    }
    // Nobody waits for work that a stop overtook.
    done_.raise();
    return 0;
}

} // namespace trenzel
