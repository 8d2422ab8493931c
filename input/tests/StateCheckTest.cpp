// The comparison of state hashes between the machines of a network game: whichever comes first,
// the first difference is reported once, and nothing a peer sends makes it hold more.

#include "input/StateCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using trenzel::StateCheck;

// One hash, this machine's (player -1) or another's.
struct Event {
    int player;
    int frame;
    std::uint64_t hash;
};

struct Case {
    const char* name;
    std::vector<Event> events;
    // The mismatch reported, at the event of that index; -1: none.
    int at;
    int frame;
    int player;
};

const Case cases[] = {
    {"AgreeingPeersBeforeAndAfter", {{1, 60, 7}, {-1, 60, 7}, {2, 60, 7}, {-1, 120, 8}, {1, 120, 8}}, -1, 0, 0},
    {"APeerAheadDiffers", {{1, 60, 7}, {2, 60, 9}, {-1, 60, 7}}, 2, 60, 2},
    {"APeerBehindDiffers", {{-1, 60, 7}, {-1, 120, 8}, {2, 60, 7}, {2, 120, 5}}, 3, 120, 2},
    // Several differ at once: the lowest player index, as on every machine that sees them.
    {"TheLowestIndexIsNamed", {{3, 60, 1}, {1, 60, 2}, {-1, 60, 7}}, 2, 60, 1},
    {"OnlyTheFirstIsReported", {{-1, 60, 7}, {1, 60, 6}, {2, 60, 5}, {-1, 120, 1}, {1, 120, 2}}, 1, 60, 1},
    // Lines for no state frame, or a second hash of a frame already held, change nothing.
    {"OtherFramesAreIgnored", {{1, 61, 1}, {1, 0, 1}, {1, -60, 1}, {1, 60, 7}, {1, 60, 8}, {-1, 60, 7}}, -1, 0, 0},
    // A frame this machine has gone past without its hash (it began late) is not compared.
    {"AFrameSkippedHereIsNotCompared", {{-1, 120, 7}, {1, 60, 3}, {1, 120, 7}}, -1, 0, 0},
    // Its own hashes are kept for a peer that lags: 64 state frames, then the oldest goes.
    {"OldHashesAreKept", {{-1, 60, 7}, {-1, 120, 8}, {-1, 180, 9}, {1, 60, 0}}, 3, 60, 1},
};

class Check : public ::testing::TestWithParam<Case> {};

TEST_P(Check, ReportsTheFirstMismatchOnce)
{
    const Case& c = GetParam();
    StateCheck check;
    for (std::size_t i = 0; i < c.events.size(); ++i) {
        const Event& e = c.events[i];
        const auto m = e.player < 0 ? check.own(e.frame, e.hash) : check.other(e.player, e.frame, e.hash);
        if (static_cast<int>(i) == c.at) {
            ASSERT_TRUE(m) << "event " << i;
            EXPECT_EQ(m->frame, c.frame);
            EXPECT_EQ(m->playerIndex, c.player);
        } else {
            EXPECT_FALSE(m) << "event " << i << " reported frame " << m->frame << " player " << m->playerIndex;
        }
    }
    EXPECT_EQ(check.hasMismatch(), c.at >= 0);
}

INSTANTIATE_TEST_SUITE_P(StateCheck, Check, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StateCheck, HoldsABoundedNumberOfHashesWhateverAPeerSends)
{
    StateCheck check;
    // A peer claims a hash for every state frame of an hour: only the first 64 wait.
    for (int f = 60; f <= 216000; f += 60)
        check.other(1, f, 5);
    const int held = static_cast<int>(StateCheck::maxHeld);
    for (int f = 60; f <= held * 60; f += 60)
        ASSERT_FALSE(check.own(f, 5)) << f;
    // Past the held ones nothing waits to be compared, so a differing hash here is not seen.
    EXPECT_FALSE(check.own((held + 1) * 60, 6));
    // And this machine keeps its newest 64: a peer that lags by more is not compared either.
    EXPECT_FALSE(check.other(2, 60, 1));
    EXPECT_TRUE(check.other(2, 2 * 60, 1));
}

TEST(StateCheck, AMachineThatLeftWaitsNoMore)
{
    StateCheck check;
    check.other(1, 60, 1);
    check.forget(1);
    EXPECT_FALSE(check.own(60, 2));
    EXPECT_FALSE(check.hasMismatch());
}

} // namespace
