#include "input/InputStateSender.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "input/CurrentInput.h"
#include "input/IInputClient.h"
#include "input/tests/FakeInputDevices.h"

namespace {

using namespace trenzel;
using trenzel::test::FakeInputDevices;

constexpr std::uint16_t ccw = InputBit::button(4); // turn counter-clockwise
constexpr std::uint16_t cw = InputBit::button(5);

// A network-like client: only its delay and player index matter to the sender.
class DelayClient : public IInputClient {
public:
    DelayClient(int delay, int playerIndex) : delay_(delay), playerIndex_(playerIndex) {}
    int getSessionCount() override { return 0; }
    int getPlayerIndex() override { return playerIndex_; }
    vesk::Ref<Session> getSession(int) override { throw std::runtime_error("unused"); }
    int getDelay() override { return delay_; }
    void sendMessage(const InputMessage&) override {}
    void poll() override {}
    void sync() override {}

private:
    int delay_;
    int playerIndex_;
};

class FakeShips : public IShipLocator {
public:
    bool locateShip(int playerIndex, ShipBearing& bearing) override
    {
        asked.push_back(playerIndex);
        if (!alive)
            return false;
        bearing = ship;
        return true;
    }
    bool alive = true;
    ShipBearing ship; // aims along +x, at the screen centre
    std::vector<int> asked;
    FakeShips() { ship.screen = {320, 240}; }
};

// A screen point at `degrees` from the ship's world +x axis, counter-clockwise in the world,
// so upwards on the screen.
sgui::Point around(const ShipBearing& ship, double degrees, double radius = 100)
{
    const double r = degrees * 3.14159265358979323846 / 180.0;
    return {ship.screen.x + static_cast<float>(radius * std::cos(r)),
            ship.screen.y - static_cast<float>(radius * std::sin(r))};
}

class Sender : public ::testing::Test {
protected:
    void TearDown() override { setInputClient(nullptr); }

    void useDelay(int delay, int playerIndex = 0)
    {
        setInputClient(std::make_shared<DelayClient>(delay, playerIndex));
    }
    std::vector<std::uint16_t> run(InputStateSender& sender, int frames)
    {
        std::vector<std::uint16_t> words;
        for (int i = 0; i < frames; ++i)
            words.push_back(sender.sample());
        return words;
    }

    FakeInputDevices devices_;
    FakeShips ships_;
};

// ---- pointer-driven turns ------------------------------------------------------------------

struct PointerCase {
    const char* name;
    int delay;
    sgui::Point from, to; // pointer at the sender's creation, then for every frame
    std::vector<std::uint16_t> expected;
};

class PointerTurns : public Sender, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(PointerTurns, TurnWordsFollowTheAngle)
{
    const PointerCase& c = GetParam();
    useDelay(c.delay);
    devices_.pointer = c.from;
    InputStateSender sender(&ships_);
    devices_.pointer = c.to;
    EXPECT_EQ(run(sender, static_cast<int>(c.expected.size())), c.expected);
}

// n copies of a word, then the given words.
std::vector<std::uint16_t> repeat(std::size_t n, std::uint16_t word,
                                  std::vector<std::uint16_t> then = {})
{
    std::vector<std::uint16_t> out(n, word);
    out.insert(out.end(), then.begin(), then.end());
    return out;
}

const ShipBearing centre = FakeShips().ship;
const sgui::Point ahead = around(centre, 0);

INSTANTIATE_TEST_SUITE_P(
    Cases, PointerTurns,
    ::testing::Values(
        // Close to the ship a 4-unit motion would be a large turn; exactly 4.0 is still jitter.
        PointerCase{"motionOfExactlyFourIsIgnored", 0, {322, 240}, {322, 236}, {0, 0, 0}},
        // atan(4.5 / 2) = 66.04 degrees: 11 whole steps.
        PointerCase{"motionJustOverFourTurns", 0, {322, 240}, {322, 235.5f}, repeat(11, ccw, {0})},
        PointerCase{"noMotionNoTurn", 0, around(centre, 90), around(centre, 90), {0, 0}},
        PointerCase{"underOneStepNoTurn", 0, ahead, around(centre, 5.9), {0, 0, 0}},
        PointerCase{"twelveDegreesTwoTurns", 0, ahead, around(centre, 12), {ccw, ccw, 0, 0}},
        PointerCase{"clockwiseBelowTheHeading", 0, ahead, around(centre, -12), {cw, cw, 0, 0}},
        PointerCase{"behindTheShip", 0, ahead, around(centre, 180),
                    repeat(30, cw, {0})},
        PointerCase{"delayAddsZeroWordsAfterTheTurns", 5, ahead, around(centre, 12),
                    {ccw, ccw, 0, 0, 0, 0, 0, 0}},
        PointerCase{"pointerOnTheShipNoTurn", 0, ahead, centre.screen, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Sender, NoNewEvaluationUntilTheQueueIsUsed)
{
    useDelay(5);
    devices_.pointer = ahead;
    InputStateSender sender(&ships_);
    devices_.pointer = around(centre, 12);
    EXPECT_EQ(run(sender, 3), (std::vector<std::uint16_t>{ccw, ccw, 0}));
    // Moved again while the zero words still wait out the delay: not looked at yet.
    devices_.pointer = around(centre, -30);
    EXPECT_EQ(run(sender, 4), (std::vector<std::uint16_t>(4, 0)));
    EXPECT_EQ(sender.getQueuedTurns(), 0u);
    // The ship has not turned (the fake never does), so the next evaluation measures -30
    // degrees from the heading.
    std::vector<std::uint16_t> expected(5, cw);
    expected.resize(10, 0);
    EXPECT_EQ(run(sender, 10), expected);
}

TEST_F(Sender, QueuedWordsAreUsedWhileTheShipIsGone)
{
    useDelay(2);
    devices_.pointer = ahead;
    InputStateSender sender(&ships_);
    devices_.pointer = around(centre, 20);
    EXPECT_EQ(sender.sample(), ccw);
    ships_.alive = false;
    devices_.pointer = around(centre, 90);
    EXPECT_EQ(run(sender, 5), (std::vector<std::uint16_t>{ccw, ccw, 0, 0, 0}));
}

TEST_F(Sender, AsksForThisMachinesPlayer)
{
    useDelay(3, 2);
    InputStateSender sender(&ships_);
    EXPECT_EQ(sender.getPlayerIndex(), 2);
    sender.sample();
    EXPECT_EQ(ships_.asked, std::vector<int>{2});
}

TEST_F(Sender, TurnWordsJoinTheDeviceBits)
{
    devices_.pointer = ahead;
    InputStateSender sender(&ships_);
    devices_.pointer = around(centre, 6);
    devices_.press(122); // "key0"
    devices_.press(275); // right arrow
    EXPECT_EQ(sender.sample(), ccw | InputBit::button(0) | InputBit::right);
    EXPECT_EQ(sender.sample(), InputBit::button(0) | InputBit::right);
}

// ---- stick-driven turns --------------------------------------------------------------------

struct StickCase {
    const char* name;
    int delay;
    int daxis1, daxis2;
    double degrees;  // stick direction, world counter-clockwise from +x
    double strength; // stick length in axis units
    bool pointerMoves; // to 12 degrees clockwise at the first frame
    std::vector<std::uint16_t> expected;
};

class StickTurns : public Sender, public ::testing::WithParamInterface<StickCase> {};

TEST_P(StickTurns, TurnWordsFollowTheStick)
{
    const StickCase& c = GetParam();
    useDelay(c.delay);
    devices_.config.setDaxis1(c.daxis1);
    devices_.config.setDaxis2(c.daxis2);
    devices_.pointer = ahead;
    InputStateSender sender(&ships_);
    if (c.pointerMoves)
        devices_.pointer = around(centre, -12);
    // Analog axes 2 and 3; their y grows downwards like the screen.
    const double r = c.degrees * 3.14159265358979323846 / 180.0;
    devices_.joystick.open = true;
    devices_.joystick.axes[2] = static_cast<std::int16_t>(std::lround(c.strength * std::cos(r)));
    devices_.joystick.axes[3] = static_cast<std::int16_t>(std::lround(-c.strength * std::sin(r)));
    EXPECT_EQ(run(sender, static_cast<int>(c.expected.size())), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StickTurns,
    ::testing::Values(
        // Local play re-evaluates every frame and turns one step at a time.
        StickCase{"localOneTurnPerFrame", 0, 2, 3, 90, 30000, false, {ccw, ccw, ccw, ccw}},
        StickCase{"clockwise", 0, 2, 3, -45, 30000, false, {cw, cw, cw}},
        StickCase{"withinThresholdNoTurn", 0, 2, 3, 90, 15000, false, {0, 0}},
        StickCase{"defaultAxesNeverTurn", 0, 5, 5, 90, 32000, false, {0, 0, 0}},
        StickCase{"delayQueuesStepsAndZeros", 3, 2, 3, 13, 30000, false, {ccw, ccw, 0, 0, 0, ccw}},
        // The pointer's target wins; the stick still makes it a single word in local play.
        StickCase{"pointerWinsOverTheStick", 0, 2, 3, 90, 30000, true, {cw, ccw}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
