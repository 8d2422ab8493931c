/*
 * Runs timers against real time and checks which timer events reach their target window. The
 * fixture's target notes the destination of every timer event it handles, and the tests alternate
 * SDL delays with app.dispatch() to let ticks arrive. Absence is tested the same way: wait several
 * periods, dispatch, and compare the count.
 */
#include "Headless.h"

#include "sgui/Timer.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace sgui;
using namespace sguitest;

namespace {

class TimerTest : public ::testing::Test {
protected:
    HeadlessApp app;
    std::vector<Call> log;
    RecordingWindow target{log, "target", true, nullptr};
    std::vector<Window*> destinations;

    TimerTest()
    {
        target.subscribe(EVENT_TIMER);
        target.action = [this](Event* e) { destinations.push_back(e->getDestination()); };
    }
    // Dispatches until `count` timer events arrived; gives up after a generous bound so that a
    // lost event fails instead of hanging.
    bool waitForEvents(std::size_t count)
    {
        for (int i = 0; i < 5000 && destinations.size() < count; ++i) {
            SDL_Delay(1);
            app.dispatch();
        }
        return destinations.size() >= count;
    }
};

TEST_F(TimerTest, OneShotTimerPostsOnceToItsTargetAndEnds)
{
    Timer timer(&target);
    timer.start(10);
    EXPECT_TRUE(timer.isRunning());
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_EQ(&target, destinations[0]);
    EXPECT_FALSE(timer.isRunning());
    // Six periods of 10 ms pass, so a timer that went on repeating would have posted again.
    SDL_Delay(60);
    app.dispatch();
    EXPECT_EQ(1u, destinations.size());
}

TEST_F(TimerTest, RepeatingTimerPostsUntilStopped)
{
    Timer timer(&target, true);
    timer.start(10);
    ASSERT_TRUE(waitForEvents(3));
    EXPECT_TRUE(timer.isRunning());
    timer.stop();
    // Delivers ticks queued before stop(), so that they belong to the baseline count and not to
    // the late ones.
    app.dispatch();
    const std::size_t count = destinations.size();
    SDL_Delay(60);
    app.dispatch();
    EXPECT_EQ(count, destinations.size());
    EXPECT_FALSE(timer.isRunning());
}

TEST_F(TimerTest, DeletingTheTargetStopsItsTimers)
{
    auto* doomed = new Window(nullptr);
    Timer timer(doomed, true);
    timer.start(10);
    doomed->release();
    EXPECT_FALSE(timer.isRunning());
    SDL_Delay(60);
    app.dispatch();
    EXPECT_TRUE(destinations.empty());
}

TEST_F(TimerTest, RestartReplacesTheRunningTimer)
{
    Timer timer(&target);
    timer.start(10000);
    // If the 10-second run survived this second start, isRunning() would still be true after the
    // first event.
    timer.start(10);
    ASSERT_TRUE(waitForEvents(1));
    EXPECT_FALSE(timer.isRunning());
}

} // namespace
