// The machines of a network game exchange their state hashes and notice when one of them
// computes another frame: every machine says so once, soon after, and machines that agree say
// nothing.

#include "input/InputServer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "input/tests/NetworkMachine.h"
#include "input/tests/ServerFixture.h"

namespace {

using namespace trenzel;
using nettest::joinerWord;
using nettest::Machine;
using nettest::ServerFixture;
using nettest::waitMs;

constexpr int frames = 600;
constexpr int delay = 7;

class StateLines : public ServerFixture {
protected:
    void play(int divergent, int divergeAtFrame)
    {
        for (int i = 0; i < 3; ++i) {
            Machine::Options o;
            o.name = std::string(1, static_cast<char>('a' + i));
            o.frames = frames;
            o.words = [i](int frame) { return joinerWord(i, frame); };
            o.stateLines = true;
            if (i == divergent)
                o.divergeAtFrame = divergeAtFrame;
            addMachine(std::move(o));
        }
        ASSERT_TRUE(everyoneSees(3));
        machines_[0]->sendStart(delay);
        for (auto& m : machines_)
            ASSERT_TRUE(m->waitFor(waitMs, [&] { return m->finished(); })) << "stuck at " << m->frame();
        // Each machine's and the others' state lines, 10 state frames of 3 machines.
        for (auto& m : machines_)
            ASSERT_TRUE(m->waitFor(waitMs, [&] { return m->stateLinesReceived() == 30; }))
                << m->stateLinesReceived();
    }
};

TEST_F(StateLines, MachinesThatAgreeSayNothing)
{
    play(-1, -1);
    for (auto& m : machines_) {
        EXPECT_TRUE(m->desyncs().empty()) << m->desyncs().front();
        for (const std::string& line : m->chat())
            EXPECT_EQ(line.find("desynchronised"), std::string::npos) << line;
    }
}

TEST_F(StateLines, OneThatDivergesIsNamedOnceByEveryMachineSoonAfter)
{
    const int divergeAt = 130; // its hash of frame 180 is the first to differ
    play(2, divergeAt);
    for (std::size_t i = 0; i < machines_.size(); ++i) {
        Machine& m = *machines_[i];
        const std::vector<std::string> d = m.desyncs();
        ASSERT_EQ(d.size(), 1u) << m.playerIndex();
        int frame = 0, noticed = 0;
        char name[8] = {};
        ASSERT_EQ(std::sscanf(d[0].c_str(), "%d %7s %d", &frame, name, &noticed), 3) << d[0];
        EXPECT_EQ(frame, 180);
        // The divergent machine sees that the others differ from it.
        if (i == 2)
            EXPECT_TRUE(std::string(name) == "a" || std::string(name) == "b") << name;
        else
            EXPECT_EQ(std::string(name), "c");
        EXPECT_GE(noticed, 180);
        EXPECT_LE(noticed - divergeAt, 60) << "machine " << i;
        int lines = 0;
        for (const std::string& line : m.chat())
            lines += line.rfind("desynchronised at frame 180: " + std::string(name), 0) == 0;
        EXPECT_EQ(lines, 1);
    }
}

} // namespace
