// The paced loop against a fake millisecond clock: no wall clock anywhere.

#include "app/FrameCounter.h"
#include "app/FramePacer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace trenzel {
namespace {

using Mode = FramePacer::Mode;

// Milliseconds that move only when the loop waits or the client spends time.
class FakeTicks : public ITickSource {
public:
    explicit FakeTicks(std::uint32_t start) : now_(start) {}
    std::uint32_t ticks() override { return now_; }
    void idle() override { ++now_; }
    void spend(std::uint32_t ms) { now_ += ms; }
    std::uint32_t now_;
};

struct Frame {
    std::uint32_t at; // milliseconds since the start
    Mode mode;
};

class FakeClient : public IPacedClient {
public:
    FakeClient(FakeTicks& ticks, bool vsync, bool thirtyFps)
        : ticks_(ticks), start_(ticks.now_), vsync_(vsync), thirtyFps_(thirtyFps),
          counter_(second())
    {}

    bool isQuitting() override { return elapsed() >= runFor_; }
    void update() override
    {
        updates_.push_back({elapsed(), pacer_->getMode()});
        if (onUpdate_)
            onUpdate_(*this);
        ticks_.spend(updateCost_);
    }
    void draw() override
    {
        ticks_.spend(drawCost_);
        draws_.push_back({elapsed(), pacer_->getMode()});
        counter_.count(second());
    }
    bool isVsyncOn() override { return vsync_; }
    bool is30FpsOn() override { return thirtyFps_; }
    void turnVsyncOff() override { vsync_ = false; }
    int getFrameRate() override { return counter_.getFrameRate(); }

    std::uint32_t elapsed() const { return ticks_.now_ - start_; }
    // The calendar second of the fake clock.
    std::int64_t second() const { return elapsed() / 1000; }

    FakeTicks& ticks_;
    std::uint32_t start_;
    bool vsync_;
    bool thirtyFps_;
    FrameCounter counter_;
    FramePacer* pacer_ = nullptr;
    std::uint32_t runFor_ = 3000;
    std::uint32_t updateCost_ = 0;
    std::uint32_t drawCost_ = 0;
    std::function<void(FakeClient&)> onUpdate_;
    std::vector<Frame> updates_;
    std::vector<Frame> draws_;
};

struct PacedRun {
    FakeTicks ticks;
    FakeClient client;
    FramePacer pacer;
    PacedRun(std::uint32_t start, bool vsync, bool thirtyFps)
        : ticks(start), client(ticks, vsync, thirtyFps), pacer(client, ticks)
    {
        client.pacer_ = &pacer;
    }
};

// Every group of three consecutive periods lasts exactly `three` ms, each one `three`/3 ± 1.
void expectPaced(const std::vector<Frame>& frames, std::size_t from, std::uint32_t three)
{
    ASSERT_GT(frames.size(), from + 3);
    for (std::size_t i = from + 1; i < frames.size(); ++i) {
        const std::uint32_t gap = frames[i].at - frames[i - 1].at;
        EXPECT_GE(gap, three / 3) << "frame " << i;
        EXPECT_LE(gap, three / 3 + 1) << "frame " << i;
        if (i >= from + 3) {
            EXPECT_EQ(frames[i].at - frames[i - 3].at, three) << "frame " << i;
        }
    }
}

TEST(FramePacer, ChoosesTheModeFromTheOptions)
{
    EXPECT_EQ(FramePacer::chooseMode(false, false), Mode::hz60);
    EXPECT_EQ(FramePacer::chooseMode(true, false), Mode::retrace);
    EXPECT_EQ(FramePacer::chooseMode(false, true), Mode::hz30);
    EXPECT_EQ(FramePacer::chooseMode(true, true), Mode::hz30);
}

// Start times just before the millisecond counter wraps and just before ticks × 3 wraps.
class TimedModes : public testing::TestWithParam<std::uint32_t> {};

TEST_P(TimedModes, SixtyHertzIsOneUpdateAndOneDrawEveryFiftyThirds)
{
    PacedRun run(GetParam(), false, false);
    run.client.updateCost_ = 3;
    run.pacer.loop();
    EXPECT_EQ(run.client.updates_.size(), run.client.draws_.size());
    EXPECT_NEAR(static_cast<double>(run.client.updates_.size()), 180, 1);
    expectPaced(run.client.updates_, 0, 50);
}

TEST_P(TimedModes, ThirtyHertzIsTwoUpdatesAndOneDrawEveryHundredThirds)
{
    PacedRun run(GetParam(), true, true);
    run.client.updateCost_ = 2;
    run.pacer.loop();
    EXPECT_EQ(run.client.updates_.size(), 2 * run.client.draws_.size());
    EXPECT_NEAR(static_cast<double>(run.client.updates_.size()), 180, 2);
    expectPaced(run.client.draws_, 0, 100);
    // The two updates of a frame follow each other without waiting.
    for (std::size_t i = 1; i < run.client.updates_.size(); i += 2)
        EXPECT_EQ(run.client.updates_[i].at - run.client.updates_[i - 1].at, 2u);
}

INSTANTIATE_TEST_SUITE_P(Wrap, TimedModes,
                         testing::Values(1000u, 0xFFFFFFFFu - 500u, 0x55555555u - 500u));

TEST(FramePacer, SixtyHertzFallsBehindInsteadOfCatchingUp)
{
    PacedRun run(5000, false, false);
    run.client.updateCost_ = 1;
    run.client.onUpdate_ = [](FakeClient& c) {
        if (c.updates_.size() == 30)
            c.ticks_.spend(99); // one slow frame: 100 ms in all
    };
    run.pacer.loop();
    const auto& u = run.client.updates_;
    ASSERT_GT(u.size(), 40u);
    // Right after the slow frame, the next update comes without a wait, then the pace resumes.
    EXPECT_EQ(u[30].at - u[29].at, 100u);
    for (std::size_t i = 1; i < u.size(); ++i)
        EXPECT_GE(u[i].at - u[i - 1].at, 16u) << "update " << i << " ran to catch up";
    expectPaced(u, 30, 50);
    // The lost time stays lost.
    EXPECT_LT(u.size(), 176u);
}

TEST(FramePacer, QuitIsTestedBeforeEveryFrame)
{
    PacedRun run(0, false, false);
    run.client.runFor_ = 0xFFFFFFFFu;
    run.client.onUpdate_ = [](FakeClient& c) {
        if (c.updates_.size() == 7)
            c.runFor_ = 0;
    };
    run.pacer.loop();
    EXPECT_EQ(run.client.updates_.size(), 7u);
    EXPECT_EQ(run.client.draws_.size(), 7u);
}

struct RetraceCase {
    std::uint32_t swapMs; // how long the buffer swap takes
    bool fallsBack;
};

class RetraceMode : public testing::TestWithParam<RetraceCase> {};

TEST_P(RetraceMode, FallsBackToTheTimerAboveOneHundredDrawsASecond)
{
    const RetraceCase c = GetParam();
    PacedRun run(0, true, false);
    run.client.drawCost_ = c.swapMs;
    run.pacer.loop();
    const auto& d = run.client.draws_;
    if (!c.fallsBack) {
        EXPECT_TRUE(run.client.vsync_);
        for (const Frame& f : d)
            EXPECT_EQ(f.mode, Mode::retrace);
        EXPECT_EQ(run.client.updates_.size(), d.size());
        return;
    }
    EXPECT_FALSE(run.client.vsync_);
    // The first second counted is the one that ends the retrace mode.
    std::size_t first = 0;
    while (first < d.size() && d[first].mode == Mode::retrace)
        ++first;
    ASSERT_LT(first, d.size());
    ASSERT_GE(first, 2u);
    EXPECT_LT(d[first - 2].at, 1000u);
    EXPECT_GE(d[first - 1].at, 1000u);
    for (std::size_t i = first; i < d.size(); ++i)
        EXPECT_EQ(d[i].mode, Mode::hz60);
    expectPaced(run.client.updates_, first, 50);
}

INSTANTIATE_TEST_SUITE_P(SwapTimes, RetraceMode,
                         testing::Values(RetraceCase{16, false}, RetraceCase{10, false},
                                         RetraceCase{9, true}, RetraceCase{1, true}));

struct ToggleCase {
    bool vsync;
    bool thirtyFpsBefore;
    Mode before;
    Mode after;
};

class ToggleThirtyFps : public testing::TestWithParam<ToggleCase> {};

// The settings dialog flips "30fps" from inside an update; the loop follows at the next frame.
TEST_P(ToggleThirtyFps, ChangesTheDrawRateAtTheNextFrameAndKeepsSixtyUpdates)
{
    const ToggleCase c = GetParam();
    PacedRun run(777, c.vsync, c.thirtyFpsBefore);
    run.client.drawCost_ = c.before == Mode::retrace || c.after == Mode::retrace ? 16 : 0;
    std::size_t toggledAt = 0;
    run.client.onUpdate_ = [&](FakeClient& client) {
        if (toggledAt == 0 && client.elapsed() >= 1000) {
            client.thirtyFps_ = !client.thirtyFps_;
            toggledAt = client.draws_.size();
        }
    };
    run.pacer.loop();
    const auto& d = run.client.draws_;
    ASSERT_GT(toggledAt, 0u);
    ASSERT_GT(d.size(), toggledAt + 1);
    EXPECT_EQ(d[toggledAt].mode, c.before); // the frame that was under way ends as it began
    for (std::size_t i = toggledAt + 1; i < d.size(); ++i)
        ASSERT_EQ(d[i].mode, c.after) << "draw " << i;
    EXPECT_EQ(run.client.vsync_, c.vsync);
    if (c.after != Mode::retrace) {
        // Updates per second of the new mode: 60, counted over its last full second.
        std::size_t n = 0;
        for (const Frame& f : run.client.updates_)
            n += f.at >= 1990 && f.at < 2990;
        EXPECT_NEAR(static_cast<double>(n), 60, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToggleThirtyFps,
    testing::Values(ToggleCase{false, false, Mode::hz60, Mode::hz30},
                    ToggleCase{false, true, Mode::hz30, Mode::hz60},
                    ToggleCase{true, false, Mode::retrace, Mode::hz30},
                    ToggleCase{true, true, Mode::hz30, Mode::retrace}));

TEST(FrameCounter, ReadsZeroDuringTheFirstSecond)
{
    FrameCounter counter(500);
    for (int i = 0; i < 90; ++i) {
        counter.count(500);
        EXPECT_EQ(counter.getFrameRate(), 0);
    }
    counter.count(501); // the draw that sees the new second still counts for the old one
    EXPECT_EQ(counter.getFrameRate(), 91);
    for (int i = 0; i < 59; ++i)
        counter.count(501);
    EXPECT_EQ(counter.getFrameRate(), 91);
    counter.count(503); // a second without draws is skipped over, not counted as 0
    EXPECT_EQ(counter.getFrameRate(), 60);
}

} // namespace
} // namespace trenzel
