#pragma once
// Threads, recursive mutexes, counting semaphores and conditions.

#include <atomic>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace vesk {

// Raised by the threading layer; the text names the failing operation ("Mutex::lock()").
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& what) : std::runtime_error(what) {}
};

// Recursive: the holder may lock again and must unlock as many times.
class Mutex {
public:
    Mutex();
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;
    void lock();   // throws Error("Mutex::lock()")
    void unlock(); // throws Error("Mutex::unlock()") when the caller does not hold it
private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class ScopedLock {
public:
    explicit ScopedLock(Mutex& m) : mutex_(m) { mutex_.lock(); }
    ~ScopedLock() { mutex_.unlock(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;
    Mutex& mutex() const { return mutex_; }
private:
    Mutex& mutex_;
};

// Counting semaphore, initial count 0, maximum count 32768.
class Semaphore {
public:
    static constexpr int maxCount = 32768;
    Semaphore();
    ~Semaphore();
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;
    void wait(); // throws Error("Semaphore::waitTimeout()")
    void post(); // throws Error("Semaphore::post()") past the maximum count
private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// notify() wakes at most one waiter and returns only after that waiter took the notification;
// a notification with nobody waiting is lost. Callers keep their own flag and wait in a loop.
// wait() releases the caller's mutex once, so the caller must hold it exactly once.
class Condition {
public:
    void wait(ScopedLock& lock);
    void notify();
private:
    int waiters_ = 0;
    int signals_ = 0;
    Mutex guard_;
    Semaphore wake_;
    Semaphore ack_;
};

// The operating-system thread behind an object. launch(), join(), kill() and getHandle() belong to
// the owner's thread; isRunning(), wasKilled() and getId() may be read from anywhere, the body
// included (getId() inside the body equals currentThreadId()).
class Thread {
public:
    using Handle = void*;

    Thread();
    // A thread still held (running or not yet joined) is abandoned (kill()), never waited for.
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    virtual Handle getHandle();
    virtual std::uint32_t getId();
    // Returns once the new thread knows its id; leaves the handle null if no thread could be made.
    // Does nothing while a thread is still held.
    virtual void launch();
    virtual int join();
    // Abandons the thread: it ends on its own, its exit code is dropped and it writes nothing into
    // this object. A thread let go before its body began never runs the body. A body that may
    // outlive its object keeps everything it touches in a shared_ptr copied into a local at the
    // start of run(), and its owner lets it go only after the body has taken that copy (the body
    // can post a Semaphore kept in the same shared state).
    virtual void kill();
    virtual bool isRunning();
    virtual bool wasKilled();
    virtual int run();

private:
    // Shared by the object and its operating-system thread, so that the thread never writes into
    // an object that was destroyed under it.
    struct Control;
    struct Start;
    static void* entry(void* start) noexcept;
    std::shared_ptr<Control> control_;
    Handle handle_ = nullptr;
    std::atomic<bool> killed_{false};
};

// The calling thread's id as SDL_ThreadID() gives it: the key of the per-thread tables.
std::uint32_t currentThreadId();

// The calling thread's handle, for setPreferredProcessor().
Thread::Handle currentThreadHandle();

// A preference for one processor (cpu counted from 0) that the scheduler may ignore, like
// Windows' ideal processor. The only POSIX means is a hard affinity, which would hold the thread on
// that processor while other programs keep it busy (and every game's main thread on processor 0),
// so here the thread stays free to move and the call changes nothing.
void setPreferredProcessor(Thread::Handle thread, int cpu);

} // namespace vesk
