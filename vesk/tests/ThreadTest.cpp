#include "vesk/Thread.h"

#include <gtest/gtest.h>

#include <SDL/SDL_thread.h>
#include <pthread.h>
#include <sched.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <thread>

namespace {

// Runs a function as its body; the owner's rule (join before destruction) is kept here.
class BodyThread : public vesk::Thread {
public:
    explicit BodyThread(std::function<int()> body) : body_(std::move(body)) {}
    ~BodyThread() override { join(); }
    int run() override { return body_(); }
private:
    std::function<int()> body_;
};

// The text of the vesk::Error that f raises, or "" when it raises none.
std::string errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const vesk::Error& e) {
        return e.what();
    }
    return "";
}

// Gives a faulty implementation the time to do what must not happen (take a mutex, wake a waiter).
// Correct code passes whatever the delay; nothing is ordered by it.
void allowFaultToShow() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

// Waits until the thread's body has returned; a bound only so that a fault ends the test.
bool bodyEnds(vesk::Thread& thread)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (thread.isRunning() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return !thread.isRunning();
}

// ---- Mutex and ScopedLock ----

TEST(MutexTest, LockedTwiceStaysHeldUntilUnlockedTwice)
{
    vesk::Mutex mutex;
    vesk::Semaphore trying, got;
    std::atomic<bool> acquired{false};
    mutex.lock();
    mutex.lock();
    BodyThread other([&] {
        trying.post();
        mutex.lock();
        acquired = true;
        mutex.unlock();
        got.post();
        return 0;
    });
    other.launch();
    trying.wait();
    mutex.unlock();
    allowFaultToShow();
    EXPECT_FALSE(acquired) << "released after the first of two unlocks";
    mutex.unlock();
    got.wait();
    EXPECT_TRUE(acquired);
}

TEST(MutexTest, UnlockCountsMatchLockCounts)
{
    vesk::Mutex mutex;
    for (int i = 0; i < 3; ++i)
        mutex.lock();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(errorOf([&] { mutex.unlock(); }), "") << "unlock " << i + 1;
    EXPECT_EQ(errorOf([&] { mutex.unlock(); }), "Mutex::unlock()");
}

TEST(MutexTest, UnlockByAThreadThatDoesNotHoldItRaises)
{
    vesk::Mutex mutex;
    EXPECT_EQ(errorOf([&] { mutex.unlock(); }), "Mutex::unlock()") << "never locked";

    mutex.lock();
    std::string fromOther;
    BodyThread other([&] {
        fromOther = errorOf([&] { mutex.unlock(); });
        return 0;
    });
    other.launch();
    other.join();
    EXPECT_EQ(fromOther, "Mutex::unlock()");
    EXPECT_EQ(errorOf([&] { mutex.unlock(); }), "") << "the holder still holds it";
}

TEST(MutexTest, ScopedLockUnlocksWhenAnExceptionLeaves)
{
    vesk::Mutex mutex;
    try {
        vesk::ScopedLock lock(mutex);
        throw std::runtime_error("leaving");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(errorOf([&] { mutex.unlock(); }), "Mutex::unlock()") << "still held after the scope";
}

// ---- Semaphore ----

TEST(SemaphoreTest, PostPastTheMaximumCountRaises)
{
    vesk::Semaphore semaphore;
    for (int i = 0; i < 32768; ++i)
        ASSERT_EQ(errorOf([&] { semaphore.post(); }), "") << "post " << i + 1;
    EXPECT_EQ(errorOf([&] { semaphore.post(); }), "Semaphore::post()");
    semaphore.wait();
    EXPECT_EQ(errorOf([&] { semaphore.post(); }), "");
    EXPECT_EQ(errorOf([&] { semaphore.post(); }), "Semaphore::post()");
}

// ---- Condition ----

class ConditionTest : public ::testing::Test {
protected:
    vesk::Mutex mutex_;
    vesk::Condition condition_;
    vesk::Semaphore waiting_;
    std::atomic<int> wakes_{0};
    // Waits once; posts waiting_ while it still holds the mutex, which wait() releases.
    BodyThread waiter_{[this] {
        vesk::ScopedLock lock(mutex_);
        waiting_.post();
        condition_.wait(lock);
        ++wakes_;
        return 0;
    }};

    // Returns once the waiter is inside wait(): only there does it let the mutex go.
    void untilWaiting()
    {
        waiting_.wait();
        vesk::ScopedLock lock(mutex_);
    }
};

TEST_F(ConditionTest, NotifyWithNobodyWaitingIsLost)
{
    condition_.notify(); // returns at once
    waiter_.launch();
    untilWaiting();
    allowFaultToShow();
    EXPECT_EQ(wakes_, 0) << "an earlier notification woke a later waiter";
    condition_.notify();
    waiter_.join();
    EXPECT_EQ(wakes_, 1);
}

// The collision threads' start() notifies under its own mutex: notify() must return although the
// waiter cannot finish wait() yet, and afterwards the waiter no longer counts as waiting.
TEST_F(ConditionTest, NotifyUnderTheCallersMutexReturnsOnceTheWaiterTookIt)
{
    waiter_.launch();
    untilWaiting();
    {
        vesk::ScopedLock lock(mutex_);
        condition_.notify();
        EXPECT_EQ(wakes_, 0);
        condition_.notify(); // nobody waits any more: lost, returns at once
    }
    waiter_.join();
    EXPECT_EQ(wakes_, 1);
}

// The go/done handshake of the collision threads, many rounds.
TEST(ConditionHandshakeTest, GoAndDoneFlagsPassEveryRound)
{
    constexpr int rounds = 2000;
    vesk::Mutex mutex;
    vesk::Condition go, done;
    bool goFlag = false, doneFlag = false, stop = false;
    int work = 0;
    BodyThread worker([&] {
        vesk::ScopedLock lock(mutex);
        for (;;) {
            while (!goFlag)
                go.wait(lock);
            goFlag = false;
            if (stop)
                return work;
            ++work;
            doneFlag = true;
            done.notify();
        }
    });
    worker.launch();
    for (int i = 0; i < rounds; ++i) {
        vesk::ScopedLock lock(mutex);
        goFlag = true;
        go.notify();
        while (!doneFlag)
            done.wait(lock);
        doneFlag = false;
        ASSERT_EQ(work, i + 1);
    }
    {
        vesk::ScopedLock lock(mutex);
        stop = true;
        goFlag = true;
        go.notify();
    }
    EXPECT_EQ(worker.join(), rounds);
}

// ---- Thread ----

TEST(ThreadTest, NeverLaunchedThreadJoinsAtOnce)
{
    vesk::Thread thread;
    EXPECT_EQ(thread.join(), 0);
    EXPECT_EQ(thread.getHandle(), nullptr);
    EXPECT_EQ(thread.getId(), 0u);
    EXPECT_FALSE(thread.isRunning());
    EXPECT_FALSE(thread.wasKilled());
}

class ExitCodeTest : public ::testing::TestWithParam<int> {};

TEST_P(ExitCodeTest, JoinReturnsTheExitCodeAndReleasesTheThread)
{
    const int code = GetParam();
    BodyThread thread([code] { return code; });
    thread.launch();
    EXPECT_NE(thread.getHandle(), nullptr);
    EXPECT_EQ(thread.join(), code);
    EXPECT_EQ(thread.getHandle(), nullptr);
    EXPECT_EQ(thread.getId(), 0u);
    EXPECT_FALSE(thread.isRunning());
    EXPECT_EQ(thread.join(), 0) << "a second join has no thread";
}

INSTANTIATE_TEST_SUITE_P(Codes, ExitCodeTest, ::testing::Values(0, 42, -7));

TEST(ThreadTest, BodyRunsUnderTheIdThatSdlGivesIt)
{
    struct Seen {
        bool running = false;
        std::uint32_t ownId = 0, sdlId = 0;
        vesk::Thread::Handle handle = nullptr;
    } seen;
    vesk::Semaphore release;
    BodyThread* self = nullptr;
    BodyThread thread([&] {
        seen.running = self->isRunning();
        seen.ownId = self->getId();
        seen.sdlId = SDL_ThreadID();
        seen.handle = vesk::currentThreadHandle();
        release.wait();
        return 0;
    });
    self = &thread;
    EXPECT_FALSE(thread.isRunning());
    thread.launch();
    const std::uint32_t idAfterLaunch = thread.getId();
    const vesk::Thread::Handle handle = thread.getHandle();
    release.post();
    ASSERT_TRUE(bodyEnds(thread));
    EXPECT_NE(thread.getHandle(), nullptr) << "ended but not joined yet";
    EXPECT_EQ(thread.join(), 0);

    EXPECT_TRUE(seen.running);
    EXPECT_EQ(seen.ownId, seen.sdlId);
    EXPECT_EQ(idAfterLaunch, seen.sdlId);
    EXPECT_EQ(vesk::currentThreadId(), SDL_ThreadID());
    EXPECT_NE(seen.sdlId, SDL_ThreadID()) << "the main thread's id";
    EXPECT_EQ(seen.handle, handle);
}

TEST(ThreadTest, LaunchWithoutASystemThreadRaisesNothingAndRunsNothing)
{
    std::atomic<bool> ran{false};
    BodyThread thread([&] {
        ran = true;
        return 5;
    });
    // A default stack no system can map makes every thread creation fail.
    pthread_attr_t defaults;
    ASSERT_EQ(pthread_getattr_default_np(&defaults), 0);
    size_t stack = 0;
    pthread_attr_getstacksize(&defaults, &stack);
    pthread_attr_setstacksize(&defaults, size_t(1) << 46);
    ASSERT_EQ(pthread_setattr_default_np(&defaults), 0);
    std::string error = errorOf([&] { thread.launch(); });
    pthread_attr_setstacksize(&defaults, stack);
    pthread_setattr_default_np(&defaults);
    pthread_attr_destroy(&defaults);

    EXPECT_EQ(error, "");
    EXPECT_EQ(thread.getHandle(), nullptr);
    EXPECT_FALSE(thread.isRunning());
    EXPECT_EQ(thread.join(), 0);
    EXPECT_FALSE(ran);

    thread.launch(); // threads can be made again
    EXPECT_EQ(thread.join(), 5);
}

TEST(ThreadTest, PreferredProcessorLeavesTheThreadFreeToMove)
{
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    int cpu = 0;
    while (!CPU_ISSET(cpu, &allowed))
        ++cpu;
    vesk::Semaphore release;
    BodyThread thread([&] {
        release.wait();
        return 0;
    });
    thread.launch();
    const pthread_t handle = pthread_t(thread.getHandle());
    auto processors = [](pthread_t t) {
        cpu_set_t set;
        pthread_getaffinity_np(t, sizeof set, &set);
        return set;
    };
    vesk::setPreferredProcessor(thread.getHandle(), cpu);
    vesk::setPreferredProcessor(vesk::currentThreadHandle(), cpu);
    const cpu_set_t worker = processors(handle), self = processors(pthread_self());
    EXPECT_TRUE(CPU_EQUAL(&worker, &allowed));
    EXPECT_TRUE(CPU_EQUAL(&self, &allowed));
    release.post();
}

// What an abandoned body keeps: everything it touches after its owner may be gone.
struct Shared {
    vesk::Semaphore tookCopy, release, exited;
    std::atomic<bool> bodyDone{false};
};

// Posts `exited` as the system thread ends, after all that the thread routine does past run().
struct ExitWatch {
    std::shared_ptr<Shared> shared;
    ~ExitWatch()
    {
        if (shared)
            shared->exited.post();
    }
};

class AbandonableThread : public vesk::Thread {
public:
    explicit AbandonableThread(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
    int run() override
    {
        const std::shared_ptr<Shared> shared = shared_; // this object may be gone from here on
        thread_local ExitWatch watch;
        watch.shared = shared;
        shared->tookCopy.post();
        shared->release.wait();
        shared->bodyDone = true;
        return 99;
    }
private:
    std::shared_ptr<Shared> shared_;
};

TEST(ThreadTest, KillAbandonsARunningThread)
{
    auto shared = std::make_shared<Shared>();
    AbandonableThread thread(shared);
    thread.launch();
    shared->tookCopy.wait();
    EXPECT_TRUE(thread.isRunning());
    thread.kill();
    EXPECT_TRUE(thread.wasKilled());
    EXPECT_FALSE(thread.isRunning());
    EXPECT_EQ(thread.getHandle(), nullptr);
    shared->release.post();
    shared->exited.wait();
    EXPECT_TRUE(shared->bodyDone);
    EXPECT_FALSE(thread.isRunning());
    EXPECT_EQ(thread.join(), 0) << "the exit code of an abandoned thread is dropped";
}

// Destroyed while its body runs; the bytes of the object must stay as the test left them.
TEST(ThreadTest, DestroyingARunningThreadWritesNothingIntoTheObject)
{
    auto shared = std::make_shared<Shared>();
    alignas(AbandonableThread) unsigned char storage[sizeof(AbandonableThread)];
    auto* thread = new (storage) AbandonableThread(shared);
    thread->launch();
    shared->tookCopy.wait();
    thread->~AbandonableThread();
    std::memset(storage, 0xA5, sizeof storage);
    shared->release.post();
    shared->exited.wait();
    EXPECT_TRUE(shared->bodyDone);
    for (unsigned char byte : storage)
        ASSERT_EQ(byte, 0xA5);
}

// The same with the memory returned to the heap: the address sanitizer build sees any late write.
TEST(ThreadTest, DestroyingARunningThreadOnTheHeapIsSafe)
{
    auto shared = std::make_shared<Shared>();
    auto thread = std::make_unique<AbandonableThread>(shared);
    thread->launch();
    shared->tookCopy.wait();
    thread.reset();
    shared->release.post();
    shared->exited.wait();
    EXPECT_TRUE(shared->bodyDone);
}

} // namespace
