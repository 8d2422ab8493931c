/*
 * Drives a local-play client and a replay client through the shared IInputClient interface the way
 * a game frame does: a word goes in through sendMessage, sync runs, then every session's stream is
 * advanced and read. Checks particular to one client come first, then a parameterised suite puts
 * the same demands on a fresh client of either kind, and last the current client and server slots
 * are checked for releasing what they held. Screen changes are seen through a RecordingScreens
 * object that is never handed to the client, so whether one exists at that moment decides if a
 * pause or end message has a target.
 */
#include "input/InputClientLocal.h"
#include "input/InputClientReplay.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "input/CurrentInput.h"
#include "input/IInputServer.h"
#include "input/ScreenControl.h"
#include "input/tests/RecordingScreens.h"

namespace {

using namespace trenzel;

// The stream comes back unread: the first next() steps to the first word, so {1, 2, 3} reads 1 in
// the first frame.
vesk::Ref<InputStream> streamOf(std::vector<std::uint16_t> words)
{
    vesk::Ref<InputStream> s(new InputStream);
    for (std::uint16_t w : words)
        s->append(w);
    return s;
}

// What the game step does with the client each frame: send the word, sync, advance every
// participant's stream; answers the words the participants read in this frame.
std::vector<std::uint16_t> gameStep(IInputClient& client, std::uint16_t localWord)
{
    // Sent before the streams advance, since in local play the word has to be readable in this
    // same frame.
    client.sendMessage(InputMessage::makeInput(client.getPlayerIndex(), localWord));
    client.sync();
    std::vector<std::uint16_t> read;
    for (int i = 0; i < client.getSessionCount(); ++i) {
        vesk::Ref<InputStream> s = client.getSession(i)->getStream();
        // Advance first, then read: getCurrentWord() answers the word next() has just stepped to.
        s->next();
        read.push_back(s->getCurrentWord());
    }
    return read;
}

// ---- local play ----------------------------------------------------------------------------

TEST(InputClientLocal, OneParticipantWithTheGivenName)
{
    InputClientLocal client("nullpo");
    EXPECT_EQ(client.getSessionCount(), 1);
    EXPECT_EQ(client.getPlayerIndex(), 0);
    EXPECT_EQ(client.getDelay(), 0);
    vesk::Ref<IInputClient::Session> s = client.getSession(0);
    EXPECT_EQ(s->getPlayerIndex(), 0);
    EXPECT_EQ(s->getName(), "nullpo");
    EXPECT_EQ(s->getPing(), 0);
    ASSERT_TRUE(s->getStream());
    EXPECT_EQ(s->getStream()->size(), 0u);
}

TEST(InputClientLocal, TheWordOfAFrameIsReadInThatFrame)
{
    InputClientLocal client("p");
    // The zero and the repeated 0x0208 must each take a place of their own in the stream, which
    // grows by exactly one word per frame.
    const std::uint16_t words[] = {0x0011, 0, 0x0208, 0x0208, InputBit::all};
    std::size_t frame = 0;
    for (std::uint16_t w : words) {
        EXPECT_EQ(gameStep(client, w), std::vector<std::uint16_t>{w}) << frame;
        ++frame;
        EXPECT_EQ(client.getSession(0)->getStream()->size(), frame);
    }
}

TEST(InputClientLocal, InputForAnotherPlayerIsIgnored)
{
    InputClientLocal client("p");
    // The only participant is 0, so 1 and -1 lie just outside on either side; both must be dropped
    // without an error.
    client.sendMessage(InputMessage::makeInput(1, 0x0010));
    client.sendMessage(InputMessage::makeInput(-1, 0x0010));
    EXPECT_EQ(client.getSession(0)->getStream()->size(), 0u);
}

// ---- replays -------------------------------------------------------------------------------

TEST(InputClientReplay, ParticipantsInRecordOrder)
{
    InputClientReplay client({{"first", streamOf({1, 2, 3})}, {"second", streamOf({4})}});
    EXPECT_EQ(client.getSessionCount(), 2);
    EXPECT_EQ(client.getPlayerIndex(), 0);
    EXPECT_EQ(client.getDelay(), 0);
    // The longest stream sets the length: 3 words against 1.
    EXPECT_EQ(client.getRecordLength(), 3);
    EXPECT_EQ(client.getSession(0)->getName(), "first");
    EXPECT_EQ(client.getSession(1)->getName(), "second");
    EXPECT_EQ(client.getSession(1)->getPlayerIndex(), 1);
}

TEST(InputClientReplay, FeedsTheStoredWordsAndIgnoresLocalInput)
{
    InputClientReplay client(
        {{"a", streamOf({0x0010, 0x0011, 0x0001})}, {"b", streamOf({0x0200, 0x0008})}});
    // One row per frame, one column per participant. The second stream runs out after two words
    // and reads 0 in the third frame; in the fourth both are past their end and read 0.
    const std::vector<std::vector<std::uint16_t>> expected = {
        {0x0010, 0x0200}, {0x0011, 0x0008}, {0x0001, 0}, {0, 0}};
    for (std::size_t f = 0; f < expected.size(); ++f)
        EXPECT_EQ(gameStep(client, 0x03FF), expected[f]) << f;
    // The record length stays what was loaded, however far the streams grew.
    EXPECT_EQ(client.getRecordLength(), 3);
}

TEST(InputClientReplay, EmptyRecord)
{
    InputClientReplay client({});
    EXPECT_EQ(client.getSessionCount(), 0);
    EXPECT_EQ(client.getRecordLength(), 0);
}

// ---- both clients --------------------------------------------------------------------------

using ClientFactory = std::function<std::unique_ptr<IInputClient>()>;

struct ClientKind {
    // Becomes the suffix of the test's name, so it must be unique and hold only characters gtest
    // accepts there.
    const char* name;
    // A factory and not a client, because messages change a client's state and each test needs a
    // fresh one.
    ClientFactory make;
};

const ClientKind clientKinds[] = {
    {"local", [] { return std::unique_ptr<IInputClient>(new InputClientLocal("p")); }},
    {"replay",
     [] {
         return std::unique_ptr<IInputClient>(
             new InputClientReplay({{"a", streamOf({1})}, {"b", streamOf({2})}}));
     }},
};

class BothClients : public ::testing::TestWithParam<ClientKind> {};

TEST_P(BothClients, SessionIndexOutOfRangeIsAnError)
{
    std::unique_ptr<IInputClient> client = GetParam().make();
    // The session count is itself the first index out of range: 1 for the local client, 2 for the
    // replay.
    for (int i : {-1, client->getSessionCount(), 1000}) {
        try {
            client->getSession(i);
            ADD_FAILURE() << "no error for " << i;
        } catch (const std::runtime_error& e) {
            // Both clients must give this exact text, although neither of them is an
            // InputClientIP.
            EXPECT_STREQ(e.what(), "InputClientIP::getSession()");
        }
    }
}

TEST_P(BothClients, PauseResumeAndEndChangeTheScreens)
{
    struct Case {
        InputMessage message;
        std::vector<std::string> calls;
    };
    // An empty list means the message must not touch the screens. The end from player 3 still
    // counts, though neither client has such a participant.
    const Case cases[] = {
        {InputMessage::makePause(0), {"openPause"}},
        {InputMessage::makeResume(0), {"closePause"}},
        {InputMessage::makeEnd(0), {"fadeToTitle"}},
        {InputMessage::makeEnd(3), {"fadeToTitle"}},
        {InputMessage::makeText(0, "hello"), {}},
        {InputMessage::makeStart(0, 1, 0, 42, 7), {}},
        {InputMessage::makeClientStatus(0, 10, "x"), {}},
        {InputMessage::makeClose(0), {}},
    };
    std::unique_ptr<IInputClient> client = GetParam().make();
    for (const Case& c : cases) {
        // Made anew for each message, so calls starts empty, and gone after the loop, which leaves
        // the last two messages without screens.
        test::RecordingScreens screens;
        client->sendMessage(c.message);
        EXPECT_EQ(screens.calls, c.calls) << "kind " << c.message.kind;
    }
    // Without screens these messages change nothing and do not fail.
    client->sendMessage(InputMessage::makePause(0));
    client->sendMessage(InputMessage::makeEnd(0));
}

TEST_P(BothClients, NonInputMessagesLeaveTheStreamsAlone)
{
    std::unique_ptr<IInputClient> client = GetParam().make();
    // Sizes by session index, taken first because they differ by client: 0 for local play, 1 for
    // each replay stream.
    std::vector<std::size_t> before;
    for (int i = 0; i < client->getSessionCount(); ++i)
        before.push_back(client->getSession(i)->getStream()->size());
    for (const InputMessage& m : {InputMessage::makeText(0, "t"), InputMessage::makeClose(0),
                                  InputMessage::makeStart(0, 1, 2, 3, 4)})
        client->sendMessage(m);
    for (int i = 0; i < client->getSessionCount(); ++i)
        EXPECT_EQ(client->getSession(i)->getStream()->size(), before[static_cast<std::size_t>(i)]);
}

INSTANTIATE_TEST_SUITE_P(Clients, BothClients, ::testing::ValuesIn(clientKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- current client and server ---------------------------------------------------------------

class NullServer : public IInputServer {
public:
    void relay() override {}
};

TEST(CurrentInput, ReplacingAndDroppingReleaseTheOldOnes)
{
    auto first = std::make_shared<InputClientLocal>("a");
    std::weak_ptr<IInputClient> firstWatch = first;
    // Moved in, so the slot holds the only owning pointer and the weak one can tell when it lets
    // go.
    setInputClient(std::move(first));
    auto server = std::make_shared<NullServer>();
    std::weak_ptr<IInputServer> serverWatch = server;
    setInputServer(std::move(server));
    EXPECT_EQ(getInputClient(), firstWatch.lock());

    auto second = std::make_shared<InputClientLocal>("b");
    setInputClient(second);
    EXPECT_TRUE(firstWatch.expired());
    EXPECT_EQ(getInputClient(), second);

    std::weak_ptr<IInputClient> secondWatch = second;
    // The test's own pointer has to go first, or the client would outlive the drop and secondWatch
    // could not expire.
    second.reset();
    dropInputServerAndClient();
    EXPECT_EQ(getInputClient(), nullptr);
    EXPECT_EQ(getInputServer(), nullptr);
    EXPECT_TRUE(secondWatch.expired());
    EXPECT_TRUE(serverWatch.expired());
}

} // namespace
