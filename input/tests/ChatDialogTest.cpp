/*
 * Tests the chat dialog against a client that stores the messages it is sent, and the chat log on
 * its own. The fixture installs that client and makes root the chat screen; tests then open the
 * dialog with openChat, type through key events and compare what the client received. The dialog
 * instance and the current client are both global, so a test that opens the dialog deletes it and
 * the fixture uninstalls the rest.
 */
#include "input/ChatDialog.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "input/ChatLog.h"
#include "input/CurrentInput.h"
#include "input/IInputClient.h"
#include "sgui/Edit.h"
#include "sgui/Label.h"
#include "sgui/tests/Widgets.h"

namespace {

using namespace trenzel;

// A client that keeps what it is sent and has two participants.
class RecordingClient : public IInputClient {
public:
    int getSessionCount() override { return 2; }
    int getPlayerIndex() override { return 0; }
    vesk::Ref<Session> getSession(int i) override { return sessions_[static_cast<std::size_t>(i)]; }
    int getDelay() override { return 5; }
    void sendMessage(const InputMessage& m) override { sent.push_back(m); }
    void poll() override {}
    void sync() override {}
    std::vector<InputMessage> sent;

private:
    // alice sits at position 1 but is built with 2, so getSession takes a list position, not that
    // number.
    std::vector<vesk::Ref<Session>> sessions_ = {
        vesk::Ref<Session>(new Session(0, "host", vesk::Ref<InputStream>(new InputStream))),
        vesk::Ref<Session>(new Session(2, "alice", vesk::Ref<InputStream>(new InputStream)))};
};

class ChatDialogTest : public sguitest::WidgetTest {
protected:
    ChatDialogTest()
    {
        client = std::make_shared<RecordingClient>();
        setInputClient(client);
        setChatScreen(&root);
    }
    // Both settings are global and would otherwise still refer to this test's root and client
    // after it ends.
    ~ChatDialogTest() override
    {
        setChatScreen(nullptr);
        setInputClient(nullptr);
    }

    void type(const std::string& text)
    {
        // Meant for plain ASCII: where char is signed, a negative one would become a large code in
        // the cast.
        for (char c : text)
            key(c, static_cast<std::uint16_t>(c));
        key(sgui::Edit::KEY_RETURN, 13);
    }

    std::shared_ptr<RecordingClient> client;
};

TEST_F(ChatDialogTest, OneDialogAtATimeWithItsControls)
{
    EXPECT_EQ(ChatDialog::instance(), nullptr);
    openChat();
    ChatDialog* chat = ChatDialog::instance();
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->getParent(), &root);
    EXPECT_EQ(chat->getText(), L"chat");
    EXPECT_EQ(chat->getPosition().x, 0);
    EXPECT_EQ(chat->getPosition().y, 60);
    EXPECT_EQ(chat->getSize().x, 240);
    EXPECT_EQ(chat->getSize().y, 360);
    EXPECT_FLOAT_EQ(chat->getBackgroundColor().a, 0.1f);
    EXPECT_FLOAT_EQ(chat->getForegroundColor().a, 0.5f);
    EXPECT_EQ(chat->getNameLabel()->getText(), L"nullpo:");
    EXPECT_EQ(chat->getEdit()->getPosition().x, 95);
    EXPECT_EQ(chat->getEdit()->getText(), L"");

    // With a dialog open this call keeps it and never reaches the constructor, which throws for a
    // second one.
    openChat(); // checks first
    EXPECT_EQ(ChatDialog::instance(), chat);
    try {
        ChatDialog second(&root);
        ADD_FAILURE() << "a second chat dialog";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "ChatDialog::ChatDialog()");
    }
    // The constructor that threw must leave the registered instance alone.
    EXPECT_EQ(ChatDialog::instance(), chat);

    // It moves to the screen that is opened.
    sgui::Window other(nullptr, sgui::Point(), sgui::Point(640, 480));
    setChatScreen(&other);
    EXPECT_EQ(chat->getParent(), &other);
    delete chat;
    EXPECT_EQ(ChatDialog::instance(), nullptr);
}

// Text stands between single quotes in a protocol line, so a typed apostrophe goes out as a double
// quote.
TEST_F(ChatDialogTest, ReturnSendsWhatWasTypedAsAChatMessage)
{
    openChat();
    ChatDialog* chat = ChatDialog::instance();
    ASSERT_NE(chat, nullptr);
    chat->focusEdit();
    type("it's me");
    settle();
    ASSERT_EQ(client->sent.size(), 1u);
    EXPECT_EQ(client->sent[0].kind, InputMessage::Text);
    EXPECT_EQ(client->sent[0].text, "it\"s me");
    EXPECT_EQ(chat->getEdit()->getText(), L"");

    // Text is cut to 63 characters, so the last 7 of these 70 are dropped.
    type(std::string(70, 'w'));
    settle();
    ASSERT_EQ(client->sent.size(), 2u);
    EXPECT_EQ(client->sent[1].text, std::string(63, 'w'));

    type(""); // Return in an empty box sends nothing
    settle();
    EXPECT_EQ(client->sent.size(), 2u);
    delete chat;
}

TEST_F(ChatDialogTest, ParticipantLinesAndTheLog)
{
    EXPECT_EQ(ChatLog::participantLines(*client),
              (std::vector<std::wstring>{L"host: ping 0", L"alice: ping 0"}));
    // The reference reaches the client's own session, so the next listing shows the new ping.
    client->getSession(1)->setPing(12);
    EXPECT_EQ(ChatLog::participantLines(*client)[1], L"alice: ping 12");
    // This log is shared by the whole process; clearing it before and after keeps lines from
    // crossing between tests.
    ChatLog::instance().clear();
    chatLine("# alice join");
    chatLine("alice: hi");
    EXPECT_EQ(ChatLog::instance().lines(), (std::deque<std::wstring>{L"alice: hi", L"# alice join"}));
    ChatLog::instance().clear();
}

TEST(ChatLog, NewestFirstAndAtMost14Lines)
{
    ChatLog log;
    for (int i = 0; i < 20; ++i)
        log.add("line " + std::to_string(i));
    ASSERT_EQ(log.lines().size(), ChatLog::maxLines);
    EXPECT_EQ(log.lines().front(), L"line 19");
    EXPECT_EQ(log.lines().back(), L"line 6");
    // A byte the locale cannot read still shows as something.
    EXPECT_EQ(ChatLog::widen(std::string("a\xff" "b")), std::wstring(L"a\u00ff" L"b"));
}

} // namespace
