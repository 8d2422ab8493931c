#include "vesk/Thread.h"

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include <SDL/SDL_thread.h>
#include <pthread.h>

namespace vesk {

// ---- Mutex ----------------------------------------------------------------------------------

// Recursion and ownership are tracked here rather than by a recursive pthread mutex, so that an
// unlock by a thread that does not hold the mutex is refused before the system mutex is touched.
struct Mutex::Impl {
    pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
    std::atomic<std::thread::id> owner{};
    int depth = 0; // only the holder reads or writes it
};

Mutex::Mutex() : impl_(new Impl) {}

Mutex::~Mutex() { pthread_mutex_destroy(&impl_->mutex); }

void Mutex::lock()
{
    const std::thread::id self = std::this_thread::get_id();
    // Only this thread ever stores its own id here, so a relaxed read is enough to see it.
    if (impl_->owner.load(std::memory_order_relaxed) == self) {
        ++impl_->depth;
        return;
    }
    if (pthread_mutex_lock(&impl_->mutex) != 0)
        throw Error("Mutex::lock()");
    impl_->owner.store(self, std::memory_order_relaxed);
    impl_->depth = 1;
}

void Mutex::unlock()
{
    if (impl_->owner.load(std::memory_order_relaxed) != std::this_thread::get_id())
        throw Error("Mutex::unlock()");
    if (--impl_->depth > 0)
        return;
    impl_->owner.store(std::thread::id(), std::memory_order_relaxed);
    if (pthread_mutex_unlock(&impl_->mutex) != 0)
        throw Error("Mutex::unlock()");
}

// ---- Semaphore ------------------------------------------------------------------------------

struct Semaphore::Impl {
    std::mutex mutex;
    std::condition_variable positive;
    int count = 0;
};

Semaphore::Semaphore() : impl_(new Impl) {}

Semaphore::~Semaphore() = default;

void Semaphore::wait()
{
    try {
        std::unique_lock<std::mutex> lock(impl_->mutex);
        impl_->positive.wait(lock, [this] { return impl_->count > 0; });
        --impl_->count;
    } catch (const std::system_error&) {
        throw Error("Semaphore::waitTimeout()");
    }
}

void Semaphore::post()
{
    {
        std::unique_lock<std::mutex> lock(impl_->mutex, std::defer_lock);
        try {
            lock.lock();
        } catch (const std::system_error&) {
            throw Error("Semaphore::post()");
        }
        if (impl_->count >= maxCount)
            throw Error("Semaphore::post()");
        ++impl_->count;
    }
    impl_->positive.notify_one();
}

// ---- Condition ------------------------------------------------------------------------------

// The guard is never held while a caller's mutex is awaited: notify() may run under the caller's
// mutex and then take the guard, so wait() drops the caller's mutex before it takes the guard.
void Condition::wait(ScopedLock& lock)
{
    {
        ScopedLock guard(guard_);
        ++waiters_;
    }
    lock.mutex().unlock();
    wake_.wait();
    {
        ScopedLock guard(guard_);
        ack_.post();
        --signals_;
        --waiters_;
    }
    lock.mutex().lock();
}

void Condition::notify()
{
    guard_.lock();
    if (signals_ < waiters_) {
        ++signals_;
        wake_.post();
        guard_.unlock();
        ack_.wait();
    } else {
        guard_.unlock(); // nobody left to take it: the notification is lost
    }
}

// ---- Thread ---------------------------------------------------------------------------------

namespace {

static_assert(sizeof(pthread_t) <= sizeof(Thread::Handle), "a pthread_t must fit a handle");

Thread::Handle toHandle(pthread_t thread)
{
    Thread::Handle handle = nullptr;
    std::memcpy(&handle, &thread, sizeof thread);
    return handle;
}

pthread_t toPthread(Thread::Handle handle)
{
    pthread_t thread{};
    std::memcpy(&thread, &handle, sizeof thread);
    return thread;
}

} // namespace

struct Thread::Control {
    std::atomic<std::uint32_t> id{0};
    std::atomic<bool> running{false};
    std::atomic<bool> abandoned{false};
    Semaphore idKnown;
    int exitCode = 0; // written by the thread before it ends, read after pthread_join
};

struct Thread::Start {
    std::shared_ptr<Control> control;
    Thread* self;
};

Thread::Thread() = default;

Thread::~Thread()
{
    // Also a thread that has not begun its body yet, or has ended without a join: either way the
    // handle is released without waiting, and a body not yet begun never runs on this object.
    if (handle_)
        kill();
}

Thread::Handle Thread::getHandle() { return handle_; }

std::uint32_t Thread::getId()
{
    const std::shared_ptr<Control> control = std::atomic_load(&control_);
    return control ? control->id.load() : 0;
}

void* Thread::entry(void* start) noexcept
{
    std::shared_ptr<Control> control;
    Thread* self;
    {
        std::unique_ptr<Start> s(static_cast<Start*>(start));
        control = std::move(s->control);
        self = s->self;
    }
    control->id = currentThreadId();
    control->idKnown.post();
    // From here on the object is reached only through run(); what the thread reports goes into
    // the shared control block, which outlives an abandoned object.
    if (control->abandoned)
        return nullptr;
    control->running = true;
    const int code = self->run();
    control->exitCode = code;
    control->running = false;
    return nullptr;
}

void Thread::launch()
{
    if (handle_)
        return;
    auto control = std::make_shared<Control>();
    // Published before the thread starts, so the body can ask getId() and isRunning() at once.
    std::atomic_store(&control_, control);
    auto* start = new Start{control, this};
    pthread_t thread;
    if (pthread_create(&thread, nullptr, &Thread::entry, start) != 0) {
        delete start;
        std::atomic_store(&control_, std::shared_ptr<Control>());
        return;
    }
    handle_ = toHandle(thread);
    control->idKnown.wait(); // the owner files the thread under its id right after launch()
}

int Thread::join()
{
    if (!handle_)
        return 0;
    if (pthread_join(toPthread(handle_), nullptr) != 0)
        throw Error("Thread::join()");
    handle_ = nullptr;
    control_->id = 0;
    return control_->exitCode;
}

void Thread::kill()
{
    if (!handle_)
        return;
    control_->abandoned = true;
    killed_ = true;
    pthread_detach(toPthread(handle_));
    handle_ = nullptr;
}

bool Thread::isRunning()
{
    const std::shared_ptr<Control> control = std::atomic_load(&control_);
    return control && control->running && !control->abandoned;
}

bool Thread::wasKilled() { return killed_; }

int Thread::run() { return 0; }

// ---- Platform helpers -----------------------------------------------------------------------

std::uint32_t currentThreadId() { return SDL_ThreadID(); }

Thread::Handle currentThreadHandle() { return toHandle(pthread_self()); }

void setPreferredProcessor(Thread::Handle thread, int cpu)
{
    (void)thread;
    (void)cpu;
}

} // namespace vesk
