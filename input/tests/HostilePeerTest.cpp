// Peers that do not play by the rules: silent connections, a client that stops reading or goes
// quiet, a client that floods, and an "end" that must end every machine on the same frame; and a
// peer that knows no "state" lines, which plays with ours.

#include "input/InputServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/ip/tcp.hpp>

#include "input/NetworkError.h"
#include "input/Protocol.h"
#include "input/ProtocolConnection.h"
#include "input/tests/NetworkMachine.h"
#include "input/tests/ServerFixture.h"

namespace {

using namespace trenzel;
using nettest::joinerWord;
using nettest::Machine;
using nettest::ServerFixture;
using nettest::waitMs;
namespace asio = boost::asio;
using asio::ip::tcp;

// Still open as the server sees it: nothing to read, no end of file.
bool stillOpen(ProtocolConnection& c)
{
    try {
        c.receiveLine(0);
        return false;
    } catch (const NetworkError& e) {
        return std::string(e.what()) == std::system_category().message(ETIMEDOUT);
    }
}

// Closed by the server (it reads the end of the connection within the wait).
bool closedByServer(ProtocolConnection& c)
{
    try {
        c.receiveLine(waitMs);
        return false;
    } catch (const NetworkError& e) {
        return std::string(e.what()) == "End of file" || std::string(e.what()) == "Connection reset by peer";
    }
}

// ---- handshakes ------------------------------------------------------------------------------

TEST_F(ServerFixture, SilentConnectionsDoNotDelayAJoiner)
{
    std::vector<std::unique_ptr<ProtocolConnection>> silent;
    for (int i = 0; i < 10; ++i)
        silent.push_back(ProtocolConnection::connect("127.0.0.1", port_));
    const Machine& joiner = addMachine("joiner");
    EXPECT_EQ(joiner.playerIndex(), 0);
    ASSERT_TRUE(everyoneSees(1));
    // The joiner got in before the server gave up on a single one of them: it waited for none.
    for (auto& c : silent)
        EXPECT_TRUE(stillOpen(*c));
}

TEST_F(ServerFixture, PastTheCapTheOldestWaitingHandshakeIsClosed)
{
    const int extra = 3;
    std::vector<std::unique_ptr<ProtocolConnection>> silent;
    for (std::size_t i = 0; i < InputServer::maxPendingHandshakes + extra; ++i)
        silent.push_back(ProtocolConnection::connect("127.0.0.1", port_));
    // The joiner is one more: it closes the next oldest, and gets in itself.
    addMachine("joiner");
    ASSERT_TRUE(everyoneSees(1));
    for (int i = 0; i <= extra; ++i)
        EXPECT_TRUE(closedByServer(*silent[i])) << i;
    for (std::size_t i = extra + 1; i < silent.size(); ++i)
        EXPECT_TRUE(stillOpen(*silent[i])) << i;
}

// ---- clients that misbehave during a game ----------------------------------------------------

// A participant on a raw connection: it joins, answers every block of the server with one of
// its own (one word each once the game started), and misbehaves when told to.
class RawPeer {
public:
    enum Mode { Play, StopReading, Silent, FloodOnce, FloodSteadily, FloodChat, FloodStates, BurstWithStates };

    RawPeer(int port, int receiveBuffer)
    {
        tcp::socket s(ProtocolConnection::context());
        s.open(tcp::v4());
        if (receiveBuffer > 0)
            s.set_option(asio::socket_base::receive_buffer_size(receiveBuffer));
        s.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
        c_ = std::make_unique<ProtocolConnection>(std::move(s));
        c_->send("trenzel 109\nentry: 'raw'\n\n");
        EXPECT_EQ(c_->receiveLine(5000), "trenzel 109");
        EXPECT_EQ(c_->receiveLine(5000), "accept: 2");
        EXPECT_EQ(c_->receiveLine(5000), "");
        thread_ = std::thread([this] { body(); });
    }
    ~RawPeer()
    {
        quit_ = true;
        c_->abort();
        thread_.join();
    }
    void setMode(Mode m) { mode_ = m; }
    int words() const { return words_; }
    // "state" lines of the others that reached it (as a peer without them, it reads past them).
    int stateLines() const { return stateLines_; }
    // A read or write failed: the server ended the connection.
    bool lost() const { return lost_; }

private:
    std::string block(int words)
    {
        std::string b = "trenzel 109\n";
        for (int i = 0; i < words; ++i)
            b += "input: 2 " + std::to_string(joinerWord(2, words_++)) + "\n";
        return b + "\n";
    }
    static std::string repeat(const std::string& line, int n)
    {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += line;
        return out;
    }
    void answer(int words)
    {
        std::vector<InputMessage> in;
        c_->receiveBlocks(in, waitMs);
        for (const InputMessage& m : in) {
            started_ = started_ || m.kind == InputMessage::Start;
            if (m.kind == InputMessage::State)
                ++stateLines_;
        }
        c_->send(block(started_ ? words : 0));
    }
    void body()
    {
        try {
            while (!quit_) {
                switch (mode_.load()) {
                case Play:
                    answer(1);
                    break;
                case StopReading:
                    c_->send(block(1));
                    break;
                case Silent:
                    break;
                case FloodOnce:
                    c_->send(block(4000));
                    mode_ = Play;
                    break;
                case FloodChat:
                    c_->send("trenzel 109\n" + repeat("text: 2 'spam'\n", 2000) + "\n");
                    mode_ = Play;
                    break;
                case FloodStates:
                    // Hashes for frames it never played: one word, then a state line per frame.
                    c_->send("trenzel 109\ninput: 2 0\n" + repeat("state: 2 60 0123456789abcdef\n", 50) + "\n");
                    mode_ = Play;
                    break;
                case BurstWithStates: {
                    // An honest burst after a stall: two seconds of words with their two state
                    // lines, and a chat line per word typed meanwhile, all in one relay.
                    std::string b = block(120);
                    b.pop_back();
                    b += repeat("text: 2 'typed'\n", 64);
                    b += "state: 2 60 0000000000000001\nstate: 2 120 0000000000000002\n\n";
                    c_->send(b);
                    mode_ = Play;
                    break;
                }
                case FloodSteadily:
                    answer(200);
                    std::this_thread::sleep_for(std::chrono::milliseconds(18));
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        } catch (const NetworkError&) {
            lost_ = !quit_;
        }
    }

    std::unique_ptr<ProtocolConnection> c_;
    std::thread thread_;
    std::atomic<bool> quit_{false};
    std::atomic<Mode> mode_{Play};
    std::atomic<int> words_{0};
    std::atomic<int> stateLines_{0};
    bool started_ = false;
    std::atomic<bool> lost_{false};
};

struct MisbehaviourCase {
    const char* name;
    RawPeer::Mode mode;
    int receiveBuffer; // the raw peer's; small, so that one that reads nothing fills it soon
};

class Misbehaviour : public ServerFixture, public ::testing::WithParamInterface<MisbehaviourCase> {};

// The server drops the offender as a lost connection; the honest machines play on without it,
// in step, and none of them gives up its own connection.
TEST_P(Misbehaviour, DropsTheOffenderAndTheOthersPlayOn)
{
    const MisbehaviourCase& c = GetParam();
    const int frames = 3000;
    addMachine("a", frames, [](int f) { return joinerWord(0, f); });
    addMachine("b", frames, [](int f) { return joinerWord(1, f); });
    RawPeer raw(port_, c.receiveBuffer);
    ASSERT_TRUE(everyoneSees(3));
    machines_[0]->sendStart(30);
    ASSERT_TRUE(machines_[0]->waitFor(waitMs, [&] { return raw.words() >= 300; }));
    raw.setMode(c.mode);
    for (auto& m : machines_) {
        ASSERT_TRUE(m->waitFor(60000, [&] { return m->finished(); })) << "stuck at " << m->frame();
        EXPECT_FALSE(m->ended());
        EXPECT_EQ(m->frame(), frames);
        EXPECT_TRUE(m->waitFor(waitMs, [&] { return m->chatHas("# raw disconnected"); }));
        EXPECT_EQ(m->participants(), 2);
        EXPECT_FALSE(m->chatHas("raw: spam")); // nothing of the relay it was dropped in
    }
    EXPECT_EQ(machines_[1]->hashes(), machines_[0]->hashes());
    EXPECT_EQ(server_->getClientCount(), 2);
    if (c.mode != RawPeer::Silent) {
        EXPECT_TRUE(machines_[0]->waitFor(waitMs, [&] { return raw.lost(); }));
    }
}

const MisbehaviourCase misbehaviourCases[] = {
    {"StopsReading", RawPeer::StopReading, 4096},
    {"GoesSilent", RawPeer::Silent, 0},
    {"FloodsOneBlock", RawPeer::FloodOnce, 0},
    {"RunsFarAhead", RawPeer::FloodSteadily, 0},
    {"FloodsTheChat", RawPeer::FloodChat, 0},
};

INSTANTIATE_TEST_SUITE_P(Server, Misbehaviour, ::testing::ValuesIn(misbehaviourCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- state lines -----------------------------------------------------------------------------

Machine::Options stateMachine(const std::string& name, int index, int frames)
{
    Machine::Options o;
    o.name = name;
    o.frames = frames;
    o.words = [index](int f) { return joinerWord(index, f); };
    o.stateLines = true;
    return o;
}

// A peer of this protocol without state lines: our server relays ours to it, it reads past them,
// and it plays to the end with the machines that send and compare them.
TEST_F(ServerFixture, APeerWithoutStateLinesPlaysWithOurs)
{
    const int frames = 3000;
    addMachine(stateMachine("a", 0, frames));
    addMachine(stateMachine("b", 1, frames));
    RawPeer raw(port_, 0);
    ASSERT_TRUE(everyoneSees(3));
    machines_[0]->sendStart(30);
    for (auto& m : machines_) {
        ASSERT_TRUE(m->waitFor(60000, [&] { return m->finished(); })) << "stuck at " << m->frame();
        EXPECT_EQ(m->frame(), frames);
        EXPECT_EQ(m->participants(), 3);
        EXPECT_TRUE(m->desyncs().empty()) << m->desyncs().front();
        // Each machine's own come back too: two machines, 50 state frames.
        EXPECT_TRUE(m->waitFor(waitMs, [&] { return m->stateLinesReceived() == 100; })) << m->stateLinesReceived();
    }
    EXPECT_EQ(machines_[1]->hashes(), machines_[0]->hashes());
    EXPECT_FALSE(raw.lost());
    EXPECT_GT(raw.stateLines(), 0);
    EXPECT_GE(raw.words(), frames - 30); // the machines stepped on with its words (less the delay's)
    EXPECT_EQ(server_->getClientCount(), 3);
}

// State lines for frames it never played: dropped at once, while the others play on (they play
// without end here, so it cannot be dropped for running ahead of them instead).
TEST_F(ServerFixture, AFloodOfStateLinesIsDropped)
{
    addMachine(stateMachine("a", 0, 1000000));
    addMachine(stateMachine("b", 1, 1000000));
    RawPeer raw(port_, 0);
    ASSERT_TRUE(everyoneSees(3));
    machines_[0]->sendStart(30);
    ASSERT_TRUE(machines_[0]->waitFor(waitMs, [&] { return raw.words() >= 300; }));
    raw.setMode(RawPeer::FloodStates);
    for (auto& m : machines_) {
        ASSERT_TRUE(m->waitFor(waitMs, [&] { return m->chatHas("# raw disconnected"); }));
        const int at = m->frame();
        EXPECT_TRUE(m->waitFor(waitMs, [&] { return m->frame() > at + 60; })) << "stuck at " << at;
        EXPECT_EQ(m->participants(), 2);
        EXPECT_TRUE(m->desyncs().empty()) << m->desyncs().front(); // none of its lines was relayed
    }
    EXPECT_TRUE(machines_[0]->waitFor(waitMs, [&] { return raw.lost(); }));
}

// The limit on other lines in one relay is for what people type; state lines come with words.
TEST_F(ServerFixture, StateLinesDoNotCountAsOtherLines)
{
    const int frames = 1500;
    addMachine(stateMachine("a", 0, frames));
    addMachine(stateMachine("b", 1, frames));
    RawPeer raw(port_, 0);
    ASSERT_TRUE(everyoneSees(3));
    machines_[0]->sendStart(30);
    ASSERT_TRUE(machines_[0]->waitFor(waitMs, [&] { return raw.words() >= 300; }));
    raw.setMode(RawPeer::BurstWithStates);
    for (auto& m : machines_) {
        ASSERT_TRUE(m->waitFor(60000, [&] { return m->finished(); })) << "stuck at " << m->frame();
        EXPECT_TRUE(m->chatHas("raw: typed"));
        EXPECT_FALSE(m->chatHas("# raw disconnected"));
        EXPECT_EQ(m->participants(), 3);
    }
    EXPECT_FALSE(raw.lost());
}

// ---- the end ---------------------------------------------------------------------------------

class EndFrom : public ServerFixture, public ::testing::WithParamInterface<int> {};

TEST_P(EndFrom, EndsEveryMachineOnTheSameFrame)
{
    for (int i = 0; i < 3; ++i)
        addMachine("m" + std::to_string(i), 1000000, [i](int f) { return joinerWord(i, f); });
    ASSERT_TRUE(everyoneSees(3));
    machines_[0]->sendStart(7);
    Machine& sender = *machines_[GetParam()];
    ASSERT_TRUE(sender.waitFor(waitMs, [&] { return sender.frame() > 150; }));
    sender.post([](InputClientIP& c) { c.sendMessage(InputMessage::makeEnd(0)); });
    for (auto& m : machines_)
        ASSERT_TRUE(m->waitFor(waitMs, [&] { return m->ended(); }));
    const int end = machines_[0]->endedAt();
    EXPECT_GT(end, 150);
    for (auto& m : machines_) {
        EXPECT_EQ(m->endedAt(), end);
        EXPECT_EQ(m->frame(), end);
        EXPECT_EQ(m->hashes(), machines_[0]->hashes());
    }
}

TEST_F(ServerFixture, AnEndDuringAPauseEndsAtOnce)
{
    for (int i = 0; i < 2; ++i)
        addMachine("m" + std::to_string(i), 1000000, [i](int f) { return joinerWord(i, f); });
    ASSERT_TRUE(everyoneSees(2));
    machines_[0]->sendStart(7);
    for (auto& m : machines_)
        ASSERT_TRUE(m->waitFor(waitMs, [&] { return m->frame() > 50; }));
    // The pause screen's "exit": no frame is stepped any more, so none can be waited for.
    for (auto& m : machines_)
        m->setPaused(true);
    machines_[1]->post([](InputClientIP& c) { c.sendMessage(InputMessage::makeEnd(0)); });
    for (auto& m : machines_)
        EXPECT_TRUE(m->waitFor(waitMs, [&] { return m->ended(); })) << "still waiting at " << m->frame();
}

INSTANTIATE_TEST_SUITE_P(Server, EndFrom, ::testing::Values(0, 2),
                         [](const auto& info) { return info.param == 0 ? "TheHost" : "AJoiner"; });

} // namespace
