/*
 * Plays network games over loopback and checks what each side sees of joining, playing and
 * leaving. The fixture holds the server and the machines; the test thread posts commands to a
 * machine, waits until its published values reach some state and then compares. A start is sent
 * after the expected number of participants has been seen, because a machine takes its list of
 * streams from the client once, when the game starts. Equal per-frame hashes are the proof of
 * lockstep. Raw connections and a small scripted server replace one side where a test needs exact
 * bytes.
 */
#include "input/InputClientIP.h"
#include "input/InputServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>

#include "input/NetworkError.h"
#include "input/Protocol.h"
#include "input/ProtocolConnection.h"
#include "input/tests/NetworkMachine.h"
#include "input/tests/ServerFixture.h"

namespace {

using namespace trenzel;
using nettest::Machine;
using nettest::ServerFixture;
using nettest::waitMs;

// ---- handshakes ------------------------------------------------------------------------------

struct HandshakeCase {
    // Becomes the suffix of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::string sent;
    // The one line expected between the server's header and the end of its answer.
    std::string reply;
};

// ServerFixture is already a test class, so the parameter comes in through the bare interface;
// TestWithParam would bring in a second Test base.
class Handshake : public ServerFixture, public ::testing::WithParamInterface<HandshakeCase> {};

TEST_P(Handshake, IsAnsweredAndClosed)
{
    const HandshakeCase& c = GetParam();
    // The whole answer is compared, so an extra line fails as well. The header says 109 even to a
    // client that wrote 108 or 110.
    const std::vector<std::string> expected = {"trenzel 109", c.reply, ""};
    EXPECT_EQ(exchange(c.sent), expected);
    // A refused or merely asking connection must not be left counted as a client.
    EXPECT_EQ(server_->getClientCount(), 0);
}

// The version is judged before the message: 108 and 110 carry a proper entry and still get the
// version reject, while the right version with no entry gets 'protocol error'. A query is answered
// without joining.
const HandshakeCase handshakeCases[] = {
    {"OlderVersion", "trenzel 108\nentry: 'old'\n\n", "reject: 'version not matched'"},
    {"NewerVersion", "trenzel 110\nentry: 'new'\n\n", "reject: 'version not matched'"},
    {"Garbage", "GET / HTTP/1.1\r\nHost: x\r\n\r\n", "reject: 'protocol error'"},
    {"NoMessage", "trenzel 109\n\n", "reject: 'protocol error'"},
    {"NotAnEntry", "trenzel 109\ninput: 0 1\n\n", "reject: 'protocol error'"},
    {"VersionQuery", "trenzel 109\nquery: 'version'\n\n", "response: '109'"},
    {"OtherQuery", "trenzel 109\nquery: 'players'\n\n", "response: 'unknown query'"},
};

INSTANTIATE_TEST_SUITE_P(Server, Handshake, ::testing::ValuesIn(handshakeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A full server must turn a client away without disturbing those inside: the four start their game
// after the refusal and have to finish it with equal hashes.
TEST_F(ServerFixture, AFifthClientIsRefusedAndTheFourPlayOn)
{
    Machine::Words host = [](int) { return std::uint16_t(0x0010); };
    for (const char* name : {"a", "b", "c", "d"})
        addMachine(name, 200, host);
    // All four must be in before the fifth tries, or it could take a free place.
    ASSERT_TRUE(everyoneSees(4));

    // Used directly on the test's thread, without a Machine, since it should get no further than
    // connect.
    InputClientIP fifth;
    fifth.setEntryName("e");
    try {
        fifth.connect("127.0.0.1", port_);
        ADD_FAILURE() << "the fifth client was accepted";
    } catch (const NetworkError& e) {
        // The client puts "rejected: " before the text of the server's reject line.
        EXPECT_STREQ(e.what(), "rejected: too many players (max: 4players)");
    }
    EXPECT_EQ(server_->getClientCount(), 4);

    machines_[0]->sendStart(3);
    for (auto& m : machines_)
        ASSERT_TRUE(m->waitFor(waitMs, [&] { return m->finished(); })) << m->frame();
    for (auto& m : machines_) {
        EXPECT_EQ(m->participants(), 4);
        EXPECT_EQ(m->hashes(), machines_[0]->hashes());
    }
}

// Joins three, removes the middle one and expects the next to get index 1, not 3.
TEST_F(ServerFixture, AnIndexFreedBeforeTheStartIsReused)
{
    addMachine("first");
    addMachine("second");
    addMachine("third");
    ASSERT_TRUE(everyoneSees(3));
    EXPECT_EQ(machines_[1]->playerIndex(), 1);
    EXPECT_EQ(machines_[2]->playerIndex(), 2);

    // Destroying the machine joins its thread, which drops its client on the way out. The former
    // third machine moves to machines_[1] but keeps player index 2.
    machines_.erase(machines_.begin() + 1);
    ASSERT_TRUE(everyoneSees(2));
    EXPECT_TRUE(machines_[0]->chatHas("# second disconnected"));
    // waitFor is just a polling loop here; the condition asks the server. Index 1 has to be free
    // there before the fourth connects.
    ASSERT_TRUE(machines_[0]->waitFor(waitMs, [&] { return server_->getClientCount() == 2; }));

    Machine& late = addMachine("fourth");
    EXPECT_EQ(late.playerIndex(), 1);
    ASSERT_TRUE(everyoneSees(3));
    EXPECT_TRUE(machines_[0]->chatHas("# fourth join"));
}

TEST_F(ServerFixture, AfterTheStartNobodyJoins)
{
    Machine& host = addMachine("host", 10);
    ASSERT_TRUE(everyoneSees(1));
    host.sendStart(2);
    // The start goes through the server and comes back to its sender, so a call of startGame shows
    // that the server has handled it.
    ASSERT_TRUE(host.waitFor(waitMs, [&] { return host.startCalls() == 1; }));
    EXPECT_TRUE(server_->isStopping());
    InputClientIP late;
    EXPECT_THROW(late.connect("127.0.0.1", port_), NetworkError);
    EXPECT_EQ(server_->getClientCount(), 1);
}

// Speaks the protocol by hand, so that the test decides where the bytes are cut: here in the
// middle of a quoted text.
TEST_F(ServerFixture, ABlockSplitByTheNetworkLosesNothingAndIsStamped)
{
    Machine& watcher = addMachine("watcher");
    std::unique_ptr<ProtocolConnection> raw = ProtocolConnection::connect("127.0.0.1", port_);
    raw->send("trenzel 109\nentry: 'raw'\n\n");
    EXPECT_EQ(raw->receiveLine(5000), "trenzel 109");
    // The watcher came first and holds index 0.
    EXPECT_EQ(raw->receiveLine(5000), "accept: 1");
    ASSERT_TRUE(everyoneSees(2));
    // The player index written is ignored: the server puts in the sender's.
    raw->send("trenzel 109\ntext: 3 'split");
    // Gives the first half time to arrive alone, so the server meets an unfinished line.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    raw->send(" line'\n\n");
    ASSERT_TRUE(watcher.waitFor(waitMs, [&] { return watcher.chatHas("raw: split line"); }));
    std::vector<InputMessage> relayed;
    // The sender gets its own text back among the relayed blocks; blocks without a text are passed
    // over until it comes.
    while (relayed.empty() || relayed.back().kind != InputMessage::Text) {
        std::vector<InputMessage> block;
        raw->receiveBlocks(block, 5000);
        for (const InputMessage& m : block)
            if (m.kind == InputMessage::Text)
                relayed.push_back(m);
        // A block with no message: just the header and the empty line.
        raw->send(formatBlock({}));
    }
    // The line was written with index 3 and comes back with 1, the index given at accept.
    EXPECT_EQ(relayed.back().playerIndex(), 1);
}

TEST_F(ServerFixture, ASilentConnectionCannotHoldTheDoor)
{
    // It sends nothing; the accept loop gives up on it and takes the next one.
    std::unique_ptr<ProtocolConnection> silent = ProtocolConnection::connect("127.0.0.1", port_);
    Machine& next = addMachine("next");
    // The silent connection came first but took no index, as it sent no entry.
    EXPECT_EQ(next.playerIndex(), 0);
    try {
        silent->receiveLine(waitMs);
        ADD_FAILURE() << "the silent connection got a line";
    } catch (const NetworkError& e) {
        // The text tells a close by the server from a wait that ran out.
        EXPECT_STREQ(e.what(), "End of file");
    }
}

TEST_F(ServerFixture, AClientsCloseEndsItsThreadAndItLeavesOnce)
{
    Machine& watcher = addMachine("watcher");
    std::unique_ptr<ProtocolConnection> raw = ProtocolConnection::connect("127.0.0.1", port_);
    raw->send("trenzel 109\nentry: 'raw'\n\n");
    ASSERT_TRUE(everyoneSees(2));
    // The number in the close does not matter: this client's index is 1, and it is still the one
    // that leaves.
    raw->send("trenzel 109\nclose: 3\n\n");
    ASSERT_TRUE(watcher.waitFor(waitMs, [&] { return watcher.chatHas("# raw disconnected"); }));
    // The chat line and the server's count are separate signs of the leave, so each is waited for.
    ASSERT_TRUE(watcher.waitFor(waitMs, [&] { return server_->getClientCount() == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // a few more relays
    EXPECT_EQ(watcher.participants(), 1);
    const std::vector<std::string> chat = watcher.chat();
    // Counted over the whole log, so a repeated announcement during the extra relays would show.
    EXPECT_EQ(std::count(chat.begin(), chat.end(), "# raw join"), 1);
}

// ---- the game --------------------------------------------------------------------------------

using nettest::joinerWord;

// The hash of a frame mixes each participant's index with its word, so a word missing, late or
// given to the wrong participant on one machine makes the lists differ.
TEST_F(ServerFixture, FourMachinesPlayInLockstep)
{
    const int frames = 2400;
    addMachine("host", frames, [](int f) { return std::uint16_t(f == 100 ? 0x0010 : 0); });
    // i is captured by value because the machine's thread calls the function long after the loop
    // has ended.
    for (int i = 1; i < 4; ++i)
        addMachine("joiner" + std::to_string(i), frames, [i](int f) { return joinerWord(i, f); });
    ASSERT_TRUE(everyoneSees(4));
    machines_[0]->sendStart(5);
    for (auto& m : machines_)
        ASSERT_TRUE(m->waitFor(60000, [&] { return m->finished(); })) << "stuck at " << m->frame();

    const std::vector<std::uint64_t> reference = machines_[0]->hashes();
    // Without this check, lists that are equally short would pass the comparison below.
    ASSERT_EQ(reference.size(), static_cast<std::size_t>(frames));
    for (auto& m : machines_) {
        EXPECT_EQ(m->delay(), 5);
        EXPECT_EQ(m->hashes(), reference);
        // The host's button of frame 100 acts at frame 105, alike everywhere.
        const std::vector<std::uint16_t> host = m->hostWords();
        for (int f = 0; f < frames; ++f)
            ASSERT_EQ(host[f], f == 105 ? 0x0010 : 0) << "frame " << f;
    }
}

// At delay 0 every frame waits in sync for the words of that frame. The wait between polls is
// an hour here: the machines finish only because the network thread's hand-over wakes sync.
TEST_F(ServerFixture, SyncWakesWhenTheWordsArriveNotAtItsNextPoll)
{
    const int frames = 200;
    // In milliseconds, passed as the longest sleep in sync; the -1 before it in the call means
    // that the machine does not die.
    const int hour = 3600 * 1000;
    for (int i = 0; i < 2; ++i)
        addMachine("m" + std::to_string(i), frames, [i](int f) { return joinerWord(i + 1, f); }, -1, hour);
    ASSERT_TRUE(everyoneSees(2));
    machines_[0]->sendStart(0);
    for (auto& m : machines_)
        ASSERT_TRUE(m->waitFor(60000, [&] { return m->finished(); })) << "stuck at " << m->frame();
    for (auto& m : machines_) {
        EXPECT_EQ(m->hashes(), machines_[0]->hashes());
        EXPECT_GT(m->syncWaits(), 0); // it did wait, and was woken
    }
}

// A start during the game reaches startGame again on both machines, but of its values just the
// delay takes effect, and the words must stay alike across the change from 4 to 9.
TEST_F(ServerFixture, ASecondStartChangesTheDelayAndStartsNothing)
{
    const int frames = 400;
    Machine& host = addMachine("host", frames, [](int f) { return joinerWord(0, f); });
    Machine& joiner = addMachine("joiner", frames, [](int f) { return joinerWord(1, f); });
    ASSERT_TRUE(everyoneSees(2));
    host.sendStart(4);
    // Makes sure that the game is well under way, yet far from its 400 frames, when the second
    // start is sent.
    ASSERT_TRUE(host.waitFor(waitMs, [&] { return host.frame() > 100; }));
    host.sendStart(9, 7);
    for (auto& m : machines_) {
        ASSERT_TRUE(m->waitFor(60000, [&] { return m->finished(); })) << m->frame();
        EXPECT_EQ(m->startCalls(), 2);
        EXPECT_EQ(m->delay(), 9);
    }
    EXPECT_EQ(joiner.hashes(), host.hashes());
}

// The survivors go on reading the stream of the lost machine, as their lists were made at the
// start. Equal hashes therefore also show that its words after frame 200 are the same on each of
// them.
TEST_F(ServerFixture, AJoinerThatDiesIsRemovedAndTheOthersPlayOn)
{
    const int frames = 600;
    for (int i = 0; i < 3; ++i)
        addMachine("m" + std::to_string(i), frames, [i](int f) { return joinerWord(i, f); });
    addMachine("dies", frames, [](int f) { return joinerWord(3, f); }, 200);
    ASSERT_TRUE(everyoneSees(4));
    machines_[0]->sendStart(5);
    // Leaves out the fourth machine, which also reports finished once it has dropped its client.
    for (int i = 0; i < 3; ++i) {
        Machine& m = *machines_[i];
        ASSERT_TRUE(m.waitFor(60000, [&] { return m.finished(); })) << "stuck at " << m.frame();
        EXPECT_EQ(m.participants(), 3);
        EXPECT_TRUE(m.chatHas("# dies disconnected"));
        EXPECT_FALSE(m.ended());
        EXPECT_EQ(m.hashes(), machines_[0]->hashes());
    }
}

TEST_F(ServerFixture, TheHostsServerDyingEndsTheGameEverywhere)
{
    // Far more frames than can be played here, so the loss of the server is what stops the game.
    for (int i = 0; i < 3; ++i)
        addMachine("m" + std::to_string(i), 1000000, [i](int f) { return joinerWord(i, f); });
    ASSERT_TRUE(everyoneSees(3));
    machines_[0]->sendStart(5);
    for (auto& m : machines_)
        ASSERT_TRUE(m->waitFor(waitMs, [&] { return m->frame() > 50; }));
    server_.reset();
    for (auto& m : machines_) {
        ASSERT_TRUE(m->waitFor(waitMs, [&] { return m->ended(); }));
        ASSERT_TRUE(m->waitFor(waitMs, [&] { return m->chatHas("# connection closed"); }));
        // The count is published from the machine's idle loop, which it enters after the end has
        // broken off its frames.
        EXPECT_TRUE(m->waitFor(waitMs, [&] { return m->participants() == 0; }));
    }
}

// ---- the client's side of the handshake ------------------------------------------------------

// Accepts one connection, reads its handshake block and answers with the given bytes.
class FakeServer {
public:
    // Port 0 lets the system choose a free one. The acceptor listens before the thread starts, so
    // a client may connect as soon as the constructor returns.
    explicit FakeServer(std::string reply)
        : acceptor_(ProtocolConnection::context(),
                    boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0)),
          reply_(std::move(reply))
    {
        thread_ = std::thread([this] {
            boost::asio::ip::tcp::socket s(ProtocolConnection::context());
            boost::system::error_code ec;
            acceptor_.accept(s, ec);
            if (ec)
                return;
            boost::asio::streambuf in;
            // Waits for the empty line that closes the client's block; the reply is not sent
            // before.
            boost::asio::read_until(s, in, "\n\n", ec);
            std::istream text(&in);
            std::getline(text, header_);
            std::getline(text, entry_);
            boost::asio::write(s, boost::asio::buffer(reply_), ec);
            // Ends the sending side alone: the client can read the reply and then the end of the
            // stream, while its own side stays open.
            s.shutdown(boost::asio::ip::tcp::socket::shutdown_send, ec);
            char b[64];
            // Reads on until the client closes, so the thread lasts as long as the connection.
            while (!ec)
                s.read_some(boost::asio::buffer(b), ec);
        });
    }
    // Needs a client that has connected and closed again, since accept and the last read have no
    // time limit.
    ~FakeServer() { thread_.join(); }
    int port() const { return acceptor_.local_endpoint().port(); }
    // Filled before the reply goes out, so they are set once a client has received it.
    std::string header_, entry_;

private:
    boost::asio::ip::tcp::acceptor acceptor_;
    std::string reply_;
    std::thread thread_;
};

// One scripted reply per case. A reject carries its text into the exception, whereas a reply that
// is no accept or has an index out of range, such as 7, becomes "protocol error".
TEST(ClientHandshake, RepliesBecomeTheClientsOutcome)
{
    struct Case {
        std::string reply;
        std::string error; // empty: accepted
        int index;
    };
    const Case cases[] = {
        {"trenzel 109\naccept: 2\n\n", "", 2},
        {"trenzel 109\nreject: 'version not matched'\n\n", "rejected: version not matched", 0},
        {"trenzel 109\nreject: 'too many players (max: 4players)'\n\n",
         "rejected: too many players (max: 4players)", 0},
        {"trenzel 109\nreject: 'protocol error'\n\n", "rejected: protocol error", 0},
        {"trenzel 109\n\n", "protocol error", 0},
        {"trenzel 109\nhello\n\n", "protocol error", 0},
        {"trenzel 109\nresponse: '109'\n\n", "protocol error", 0},
        {"trenzel 109\naccept: 7\n\n", "protocol error", 0},
        // Only the server compares versions.
        {"trenzel 108\naccept: 1\n\n", "", 1},
    };
    for (const Case& c : cases) {
        // Declared before the client, so the client is destroyed first and the server's thread can
        // end.
        FakeServer fake(c.reply);
        InputClientIP client;
        client.setEntryName("o'neil");
        try {
            client.connect("127.0.0.1", fake.port());
            // Reached after a successful connect, so a case that expects an error fails here.
            EXPECT_EQ(c.error, "") << c.reply;
            EXPECT_EQ(client.getPlayerIndex(), c.index);
        } catch (const NetworkError& e) {
            EXPECT_EQ(e.what(), c.error) << c.reply;
        }
        client.kill(); // never launched; nothing to wait for
        EXPECT_EQ(fake.header_, "trenzel 109");
        // The quote inside the name goes out as it is.
        EXPECT_EQ(fake.entry_, "entry: 'o'neil'");
    }
}

TEST(ClientHandshake, NoServerIsTheSystemsError)
{
    int port;
    {
        // Borrows a port number that was free a moment ago. The connect inside the block is needed
        // even though it throws: it lets the fake server's accept return, and after the block
        // nothing listens on that port.
        FakeServer fake("");
        port = fake.port();
        InputClientIP c;
        EXPECT_THROW(c.connect("127.0.0.1", port), NetworkError);
    }
    InputClientIP client;
    try {
        client.connect("127.0.0.1", port);
        ADD_FAILURE() << "connected to a closed port";
    } catch (const NetworkError& e) {
        EXPECT_STREQ(e.what(), "Connection refused");
    }
    // After a failed connect there is no participant to ask for, not even index 0.
    EXPECT_THROW(client.getSession(0), NetworkError);
}

} // namespace
