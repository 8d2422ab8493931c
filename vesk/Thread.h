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

class Thread {
public:
    using Handle = void*;

    Thread();
    // A running thread is abandoned (kill()), never waited for.
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    virtual Handle getHandle();
    virtual std::uint32_t getId();
    virtual void launch();
    virtual int join();
    // Abandons the thread: it ends on its own and delivers nothing to this object. A body that may
    // outlive its object must keep what it touches after that point alive itself (a shared_ptr
    // copied into a local at the start of run()).
    virtual void kill();
    virtual bool isRunning();
    virtual bool wasKilled();
    virtual int run();

private:
    struct Control;
    static void entry(std::shared_ptr<Control> control, Thread* self);
    std::shared_ptr<Control> control_;
    Handle handle_ = nullptr;
    std::atomic<std::uint32_t> id_{0};
    std::atomic<bool> killed_{false};
};

} // namespace vesk
