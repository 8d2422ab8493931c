// The start dialog in the running application, on a virtual display: the choices the clear
// flags offer, local play, hosting (the server, this machine's connection, the chat, the web
// registration, the start of every machine), joining by the server list and by a typed address
// with the checks of the port, connection errors, and the whole dialog by the keyboard alone.
// Pictures of each network state go to the build's "start-shots" folder. TRENZEL_TEST_DISPLAY

#include "online/StartDialog.h"

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL.h>

#include <boost/asio/ip/tcp.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/GamePanel.h"
#include "app/Screens.h"
#include "app/Selecter.h"
#include "app/TitlePanel.h"
#include "app/View.h"
#include "app/tests/AppFixture.h"
#include "content/stage2/Stage.h"
#include "online/tests/StartDialogFixture.h"
#include "config/ClearFlag.h"
#include "config/Config.h"
#include "input/ChatDialog.h"
#include "input/ChatLog.h"
#include "input/CurrentInput.h"
#include "input/InputClientIP.h"
#include "input/InputClientLocal.h"
#include "input/InputServer.h"
#include "input/tests/NetworkMachine.h"
#include "online/ServerListItem.h"
#include "online/tests/ServerListService.h"
#include "sgui/Button.h"
#include "sgui/Combo.h"
#include "sgui/Dispatcher.h"
#include "sgui/Edit.h"
#include "sgui/Label.h"
#include "sgui/List.h"
#include "sgui/MessageDialog.h"
#include "sgui/ToggleButton.h"
#include "sgui/ToolTip.h"
#include "sgui/tests/SanitizerSuppressions.h"
#include "vesk/Bitmap.h"
#include "world/Game.h"

namespace fs = std::filesystem;

// AddressSanitizer, when the program is built with it, calls this hook at start-up and takes the
// returned text as its default options. C linkage keeps the name it looks up. The option switches
// off only the leak check at exit; other memory errors still stop the run.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

namespace trenzel {
namespace {

using test::clientChoice;
using test::freePort;
using test::localChoice;
using test::serverChoice;

// What one open message dialog shows, copied out so that a check can still read it after the
// dialog has closed.
struct Message {
    std::wstring title;
    std::wstring text;
};

// Base of the tests here. A test calls start() first, because that picks the port and launches the
// application, then open() for the dialog, and works it by clicks or keys. Dialog state moves on
// only while the application is updated, so results of network work are awaited with
// updateUntil().
class StartDialogTest : public test::StartDialogFixture {
protected:
    StartDialogTest() : StartDialogFixture(1500) {}

    // The application with these settings on top of the test's own.
    void start(const std::string& settings = "")
    {
        // Picked anew at each start; hosting listens on it, and join() later connects other
        // machines to the same number.
        port_ = freePort();
        // The caller's lines come last, so a test can give a key again, as the unreachable case
        // does with "webserver". The space and the "&" in the score name make the registration
        // test prove that the name is escaped. A fatal failure returns from this function only,
        // not from the test that called it.
        ASSERT_NO_FATAL_FAILURE(AppFixture::start("shader=0\nport=" + std::to_string(port_) + "\nwebserver=" +
                                                  service_.host() + "\nscorename=ann bo&c\n" + settings));
        // The cursor reads its keys from this fixture instead of the devices. The lambda holds a
        // plain pointer to the fixture, so it may not be called once the test object is gone.
        Selecter::instance()->setInputSource([this] { return keys_; });
    }

    // Takes one of localChoice, serverChoice and clientChoice, and goes through the button as a
    // user would, so the dialog's own handler makes or drops the server and the client.
    void choose(StartDialog* d, int network) { click(d->getNetworkButton(network)); }

    // Collects the message dialogs among the view's direct children, in child order. Each call
    // also checks their place and size, with EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    std::vector<Message> messages() const
    {
        std::vector<Message> out;
        for (const sgui::Window* w : app_->getView()->getChildren())
            if (auto* m = dynamic_cast<const sgui::MessageDialog*>(w)) {
                EXPECT_EQ(m->getPosition(), sgui::Point(120, 90));
                EXPECT_EQ(m->getSize(), sgui::Point(300, 200));
                out.push_back({m->getText(), m->getMessageLabel()->getText()});
            }
        return out;
    }
    // False with no client and with a local one too: the cast gives null for both, so only a
    // network client that has finished connecting counts.
    bool connected() const
    {
        auto ip = std::dynamic_pointer_cast<InputClientIP>(getInputClient());
        return ip && ip->isConnected();
    }
    // Texts in list order, the "connecting..." placeholder included while the query is running. An
    // entry's position here is the index that Combo::choose() takes.
    std::vector<std::wstring> listed(StartDialog* d) const
    {
        std::vector<std::wstring> out;
        sgui::List* list = d->getServerCombo()->getList();
        for (std::size_t i = 0; i < list->getItemCount(); ++i)
            out.push_back(list->getItem(i)->getText());
        return out;
    }
    // Connects one more machine to the port picked in start(), so this application must already be
    // hosting. The returned reference outlives later joins: the vector may move its pointers, but
    // the machine itself stays where it is on the heap. A failed connection is reported, yet the
    // machine is returned all the same.
    nettest::Machine& join(const std::string& name)
    {
        nettest::Machine::Options o;
        o.name = name;
        o.port = port_;
        o.frames = 1000000;
        machines_.push_back(std::make_unique<nettest::Machine>(o));
        EXPECT_TRUE(machines_.back()->waitConnected()) << machines_.back()->error();
        return *machines_.back();
    }

    // The frame as the window shows it, for looking at.
    void shot(const std::string& name)
    {
        View& view = app_->getRootView();
        view.drawWindows();
        // Waits until the drawing is complete, so that the pixels read below belong to the
        // finished frame.
        glFinish();
        std::vector<unsigned char> rgba(640 * 480 * 4);
        // The frame was drawn but not swapped, so it is still in the back buffer.
        glReadBuffer(GL_BACK);
        // Rows are packed without padding, which the index computation below relies on.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        vesk::Bitmap frame(640, 480);
        for (unsigned y = 0; y < 480; ++y)
            for (unsigned x = 0; x < 640; ++x) {
                // OpenGL delivers the bottom row first, the bitmap starts at the top: y = 0 reads
                // row 479 and y = 479 reads row 0.
                const unsigned char* p = &rgba[((479 - y) * 640 + x) * 4];
                // Alpha is forced to opaque, whatever the frame buffer holds, so the saved picture
                // shows what the window shows.
                frame(x, y) = vesk::Bitmap::Pixel(p[0], p[1], p[2], 255);
            }
        const fs::path folder = fs::path(TRENZEL_BINARY_DIR) / "start-shots";
        fs::create_directories(folder);
        frame.save((folder / ("start-" + name + ".png")).string());
    }

    // Answers the application's web requests: a test sets the status and body, can hold the answer
    // back, and reads which paths were asked for.
    onlinetest::ServerListService service_;
    // The InputBit bits held down at this moment, 0 for none. The cursor polls it, so a value must
    // last through an update to be seen.
    std::uint16_t keys_ = 0;
};

// ---- modes and stages ------------------------------------------------------------------------

TEST_F(StartDialogTest, OpensOnceWithItsFrameGroupsAndTheDefaultChoice)
{
    start();
    StartDialog* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getParent(), screens().title);
    EXPECT_EQ(d->getText(), L"start");
    EXPECT_EQ(d->getID(), 105);
    EXPECT_EQ(d->getPosition(), sgui::Point(140, 100));
    EXPECT_EQ(d->getSize(), sgui::Point(360, 230));
    EXPECT_NE(d->getCloseButton(), nullptr);
    EXPECT_TRUE(d->getModeGroup()->isVisible());
    EXPECT_FALSE(d->getClientGroup()->isVisible());
    EXPECT_FALSE(d->getDelayGroup()->isVisible());
    EXPECT_EQ(d->getNetworkButton(localChoice)->getState(), 1);
    EXPECT_EQ(d->getNetworkButton(serverChoice)->getState(), 0);
    // The cursor starts on "start".
    EXPECT_EQ(Selecter::instance()->getSelected(), d->getStartButton());
    EXPECT_EQ(d->getStartButton()->getID(), 127);
    // With no "last_server" or "last_port" in the settings, the boxes show these defaults.
    EXPECT_EQ(d->getAddressEdit()->getText(), L"192.168.0.1");
    EXPECT_EQ(d->getPortEdit()->getText(), L"10040");

    // The title's button again: the same dialog; made directly: refused.
    EXPECT_EQ(open(), d);
    // Only one start dialog may exist, so the constructor throws while the first is open. C++
    // frees the memory of a new-expression whose constructor throws, so nothing is left to delete
    // here.
    try {
        new StartDialog(screens().title);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "StartDialog::StartDialog()");
    }
    shot("local");
}

// One pair of clear flags and what the dialog must offer for it. Bit 0 is stage 1 and bit 4 stage
// 5, so 0x1F means all five stages cleared.
struct ModeCase {
    std::int32_t heavy, excess; // clear flags of modes 2 and 3
    bool excessOffered, futureOffered;
};
class ModesOffered : public StartDialogTest, public testing::WithParamInterface<ModeCase> {};

// The flags are set before the dialog is opened, so that it is built from them. "Heavy" decides
// over "excess" and "excess" over "future", each on its own.
TEST_P(ModesOffered, ExcessAndFutureNeedEveryStageOfTheModeBefore)
{
    const ModeCase c = GetParam();
    start();
    app_->getClearFlag().get(2) = c.heavy;
    app_->getClearFlag().get(3) = c.excess;
    StartDialog* d = open();
    ASSERT_NE(d, nullptr);
    const wchar_t* names[] = {L"light", L"normal", L"heavy", L"excess", L"future"};
    const wchar_t* tips[] = {L"破片倍率1.0\n少々画面が寂しいモードです。", L"破片倍率1.8\nそこそこ画面が賑やかなモードです。",
                             L"破片倍率3.2\n適度に画面が賑やかなモードです。",
                             L"破片倍率4.8\n必要以上に画面が賑やかなモードです。",
                             L"破片倍率9.0\n2年後くらいの最新マシンで快適に遊べると思います。"};
    const bool offered[] = {true, true, true, c.excessOffered, c.futureOffered};
    for (int m = 0; m < 5; ++m) {
        sgui::ToggleButton* b = d->getModeButton(m);
        // A mode that is not offered has no button at all, rather than a disabled one. ASSERT ends
        // the test on a mismatch, so the checks below do not run on an unexpected null.
        ASSERT_EQ(b != nullptr, offered[m]) << m;
        if (!b)
            continue;
        EXPECT_EQ(b->getText(), names[m]);
        // The ID follows the mode, not the place in the row: "future" has 118 even where "excess"
        // is missing.
        EXPECT_EQ(b->getID(), 114 + m);
        EXPECT_EQ(b->getState(), m == 1 ? 1 : 0) << m;
        // The button's single child is its tooltip, whose text is compared next.
        ASSERT_EQ(b->getChildren().size(), 1u);
        EXPECT_EQ(b->getChildren().front()->getText(), tips[m]);
    }
    // Nothing cleared in "normal": only "all stage", selected.
    EXPECT_EQ(d->getStageButton(0)->getText(), L"all stage");
    EXPECT_EQ(d->getStageButton(0)->getState(), 1);
    for (int s = 1; s <= 5; ++s)
        EXPECT_EQ(d->getStageButton(s), nullptr) << s;
    EXPECT_EQ(d->getSettings().mode, 1);
    EXPECT_EQ(d->getSettings().stage, 0);
}

// 0x0F lacks bit 4, stage 5, so "excess" is missing, while the 0x1F beside it still brings
// "future". 0x1E fails for want of stage 1, although four stages are cleared. 0x3F has a further
// bit above the five, which must not spoil the comparison.
INSTANTIATE_TEST_SUITE_P(Flags, ModesOffered,
                         testing::Values(ModeCase{0, 0, false, false}, ModeCase{0x0F, 0x1F, false, true},
                                         ModeCase{0x1F, 0, true, false}, ModeCase{0x3F, 0x1F, true, true},
                                         ModeCase{0x1E, 0x1F, false, true}));

// Covers the stage row being refilled on a change of mode. A stage that the new mode lacks cannot
// stay chosen, so the choice falls back to 0, "all stage".
TEST_F(StartDialogTest, StagesFollowTheChosenModeAndTheSelectedToggleStaysSelected)
{
    start();
    app_->getClearFlag().get(1) = 0b00101; // normal: stages 1 and 3
    app_->getClearFlag().get(2) = 0b00010; // heavy: stage 2
    StartDialog* d = open();
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->getStageButton(1), nullptr);
    ASSERT_NE(d->getStageButton(3), nullptr);
    EXPECT_EQ(d->getStageButton(2), nullptr);
    EXPECT_EQ(d->getStageButton(3)->getText(), L"stage 3");
    EXPECT_EQ(d->getStageButton(3)->getID(), 122);

    // The choice is in the settings right after the click, without pressing "start", and the
    // toggle that was on goes off.
    click(d->getStageButton(3));
    EXPECT_EQ(d->getSettings().stage, 3);
    EXPECT_EQ(d->getStageButton(0)->getState(), 0);

    // Stage 3 is not cleared in "heavy": it goes and "all stage" is selected; stage 2 comes.
    click(d->getModeButton(2));
    EXPECT_EQ(d->getSettings().mode, 2);
    EXPECT_EQ(d->getModeButton(1)->getState(), 0);
    EXPECT_EQ(d->getSettings().stage, 0);
    EXPECT_EQ(d->getStageButton(0)->getState(), 1);
    EXPECT_EQ(d->getStageButton(1), nullptr);
    EXPECT_EQ(d->getStageButton(3), nullptr);
    ASSERT_NE(d->getStageButton(2), nullptr);
    click(d->getStageButton(2));
    EXPECT_EQ(d->getSettings().stage, 2);

    // Clicking what is selected keeps it selected and changes nothing.
    for (sgui::ToggleButton* selected : {d->getModeButton(2), d->getStageButton(2), d->getNetworkButton(localChoice)}) {
        // A toggle clicked while on would normally go off, leaving its group without a choice. The
        // three pointers were taken before the loop, so the click on the mode must not rebuild the
        // stage row either: stage 2 would fall back to 0 and its button be replaced.
        click(selected);
        EXPECT_EQ(selected->getState(), 1) << ChatLog::narrow(selected->getText());
        EXPECT_EQ(d->getSettings().mode, 2);
        EXPECT_EQ(d->getSettings().stage, 2);
    }
    EXPECT_EQ(getInputClient(), nullptr); // "local" was only marked, never chosen
}

// ---- local ---------------------------------------------------------------------------------

TEST_F(StartDialogTest, LocalThenStartBeginsAGameWithTheChosenModeAndStage)
{
    start();
    // Bit 4 offers stage 5, and only in "light". That is why the mode is clicked before the stage
    // further down: "normal", chosen at first, has no such button.
    app_->getClearFlag().get(0) = 0b10000;
    StartDialog* d = open();
    ASSERT_NE(d, nullptr);
    // "local" is only marked at first; chosen after another choice, it makes the client.
    choose(d, clientChoice);
    choose(d, localChoice);
    EXPECT_TRUE(d->getModeGroup()->isVisible());
    EXPECT_FALSE(d->getClientGroup()->isVisible());
    // Held to the end of the test, so that the comparison after the start shows that the game took
    // over this very client and not a new one.
    auto local = std::dynamic_pointer_cast<InputClientLocal>(getInputClient());
    ASSERT_NE(local, nullptr);
    click(d->getModeButton(0));
    click(d->getStageButton(5));
    click(d->getStartButton());
    ASSERT_TRUE(updateUntil([] { return screens().game != nullptr; }));
    // The game screen appears first; further updates let the title go, and the dialog with it.
    update(2);
    EXPECT_EQ(StartDialog::getOpen(), nullptr); // went with the title
    EXPECT_EQ(getInputClient(), local);
    EXPECT_EQ(screens().game->getGame()->getSettings().mode, 0);
    EXPECT_EQ(screens().game->getGame()->getSettings().stage, 5);
}

// Stage 2 alone is offered once stage 2 is cleared in the mode (clearing stage 1 offers stage 1
// alone), and the game it starts runs stage 2 itself.
TEST_F(StartDialogTest, AClearedStageTwoIsOfferedAloneAndStartsStageTwo)
{
    start();
    app_->getClearFlag().get(1) = 0b01; // normal: stage 1
    app_->getClearFlag().get(2) = 0b11; // heavy: stages 1 and 2
    StartDialog* d = open();
    ASSERT_NE(d, nullptr);
    // "Normal" has only bit 0 set, so stage 1 has a button and stage 2 has none until the mode
    // changes to "heavy".
    ASSERT_NE(d->getStageButton(1), nullptr);
    EXPECT_EQ(d->getStageButton(2), nullptr);
    click(d->getModeButton(2));
    ASSERT_NE(d->getStageButton(2), nullptr);
    EXPECT_EQ(d->getStageButton(2)->getText(), L"stage 2");
    click(d->getStageButton(2));
    click(d->getStartButton());
    // The panel alone is not enough to wait for, as the game inside it is used right after.
    ASSERT_TRUE(updateUntil([] { return screens().game != nullptr && screens().game->getGame() != nullptr; }));
    update(2);
    Game* game = screens().game->getGame();
    EXPECT_EQ(game->getSettings().stage, 2);
    EXPECT_EQ(game->getStage(), 2);
    // The settings could say 2 while another stage runs, so the objects in the game are counted by
    // type: one stage 2 object and no second one.
    int stages = 0;
    for (const auto& e : game->getObjects())
        if (dynamic_cast<stage2::Stage*>(e.second))
            ++stages;
    EXPECT_EQ(stages, 1);
}

// ---- server --------------------------------------------------------------------------------

TEST_F(StartDialogTest, ServerHostsConnectsItselfRegistersAndStartsEveryMachine)
{
    start();
    StartDialog* d = open();
    ASSERT_NE(d, nullptr);
    choose(d, serverChoice);
    ASSERT_NE(getInputServer(), nullptr);
    // The connection of this machine to its own server runs as an attempt with its own thread
    // object. The dialog drops that object once an update finds it finished, so null means over,
    // whether it succeeded or failed; the next lines tell which.
    ASSERT_TRUE(updateUntil([&] { return !d->getConnectThread(); }));
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(connected());
    EXPECT_EQ(d->getStatusLabel()->getText(), L"");
    ASSERT_NE(ChatDialog::instance(), nullptr);
    // Above the chat.
    EXPECT_EQ(screens().title->getChildren().back(), d);
    EXPECT_TRUE(d->getDelayGroup()->isVisible());
    EXPECT_EQ(d->getDelayEdit()->getText(), L"5");
    EXPECT_TRUE(d->getModeGroup()->isVisible());
    EXPECT_FALSE(d->getClientGroup()->isVisible());
    EXPECT_EQ(d->getNetworkButton(localChoice)->getState(), 0);
    // The registration is a separate web request and may arrive later than the connection, hence
    // its own wait.
    ASSERT_TRUE(service_.waitForRequests(1));
    // The name "ann bo&c" must arrive escaped, the space as %20 and the "&" as %26; a bare "&"
    // would end the name and begin another parameter.
    EXPECT_EQ(service_.paths().front(),
              "/trenzel/r/server/?cmd=add&port=" + std::to_string(port_) + "&name=ann%20bo%26c");
    shot("server");

    nettest::Machine& other = join("bob");
    // This machine's own connection is one session and "bob" the second.
    ASSERT_TRUE(updateUntil([] { return getInputClient()->getSessionCount() == 2; }));

    for (const wchar_t* bad : {L"0", L"-3", L"", L"3x"}) {
        // Below the minimum of 1, empty, or a number with a letter behind it: each is refused with
        // the same message, and nothing is started.
        d->getDelayEdit()->setText(bad);
        click(d->getStartButton());
        ASSERT_EQ(messages().size(), 1u) << ChatLog::narrow(bad);
        EXPECT_EQ(messages()[0].title, L"error");
        EXPECT_EQ(messages()[0].text, L"delayには1以上の数値を入力してください");
        // The message just opened is the last child of the view. It has to be closed and removed
        // before the next round, or that round would count two.
        dynamic_cast<sgui::MessageDialog*>(app_->getView()->getChildren().back())->getOKButton()->click();
        update(2);
    }
    // None of the refused delays sent a start to the other machine.
    EXPECT_EQ(other.startCalls(), 0);

    click(d->getModeButton(2));
    d->getDelayEdit()->setText(L"3");
    click(d->getStartButton());
    ASSERT_TRUE(updateUntil([] { return screens().game != nullptr; }));
    // The start reaches the other machine over the network, so it can come later than the game
    // screen here. The delay typed in the box must be the same on both sides.
    ASSERT_TRUE(other.waitFor(10000, [&] { return other.startCalls() == 1; }));
    EXPECT_EQ(other.delay(), 3);
    EXPECT_EQ(screens().game->getGame()->getSettings().mode, 2);
    EXPECT_EQ(screens().game->getGame()->getSettings().delay, 3);
    // The game keeps the server and the client.
    EXPECT_NE(getInputServer(), nullptr);
    EXPECT_TRUE(connected());
}

// Dropping by another choice and dropping by closing are two ways out of hosting; both must take
// the server and the client away, unlike "start", which keeps them for the game.
TEST_F(StartDialogTest, ClosingAbandonsHostingAndAnotherChoiceDropsTheServer)
{
    start();
    StartDialog* d = open();
    ASSERT_NE(d, nullptr);
    choose(d, serverChoice);
    ASSERT_TRUE(updateUntil([&] { return !d->getConnectThread(); }));
    ASSERT_TRUE(connected());
    choose(d, localChoice);
    EXPECT_EQ(getInputServer(), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<InputClientLocal>(getInputClient()), nullptr);
    EXPECT_FALSE(d->getDelayGroup()->isVisible());

    // Hosts again on the same configured port, soon after the first server was dropped.
    choose(d, serverChoice);
    ASSERT_TRUE(updateUntil([&] { return !d->getConnectThread(); }));
    ASSERT_TRUE(connected());
    d->getCloseButton()->click();
    update(2);
    EXPECT_EQ(StartDialog::getOpen(), nullptr);
    EXPECT_EQ(getInputServer(), nullptr);
    EXPECT_EQ(getInputClient(), nullptr);
    // Opened again, it is a new one on "local".
    StartDialog* again = open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getNetworkButton(localChoice)->getState(), 1);
}

// ---- client --------------------------------------------------------------------------------

struct ListCase {
    // Becomes part of the test's name through the lambda at the instantiation, so it has to be
    // unique and made of letters, digits and underscores, as GoogleTest requires.
    const char* name;
    int status;      // 0: no web server at all
    std::string body;
    // What the drop-down lists once the answer has been handled; empty means that even the
    // placeholder is gone.
    std::vector<std::wstring> items;
    std::wstring message; // of a "network error" dialog
};
class ServerListAnswer : public StartDialogTest, public testing::WithParamInterface<ListCase> {};

// Looks at the list twice: while the query is pending, and after the answer or failure has been
// taken in by an update.
TEST_P(ServerListAnswer, FillsTheDropDownOrTellsTheStatus)
{
    const ListCase& c = GetParam();
    // A free port has no listener, so the query fails to connect. This line follows the fixture's
    // own "webserver" line and replaces it.
    if (c.status == 0)
        start("webserver=127.0.0.1:" + std::to_string(freePort()) + "\n");
    else
        start();
    service_.answer(c.status, c.body);
    // Without holding the answer back, it could arrive before the placeholder is looked at, and
    // the check would depend on timing.
    service_.hold(true);
    StartDialog* d = open();
    ASSERT_NE(d, nullptr);
    choose(d, clientChoice);
    EXPECT_TRUE(d->getClientGroup()->isVisible());
    EXPECT_FALSE(d->getModeGroup()->isVisible());
    EXPECT_FALSE(d->getDelayGroup()->isVisible());
    if (c.status != 0) { // an unreachable server fails at once
        EXPECT_EQ(listed(d), std::vector<std::wstring>{L"connecting..."});
    }
    service_.hold(false);
    ASSERT_TRUE(updateUntil([&] { return !d->isListPending(); }));
    update(2); // the placeholder is deleted after the event
    EXPECT_EQ(listed(d), c.items);
    const std::vector<Message> shown = messages();
    if (c.message.empty()) {
        EXPECT_TRUE(shown.empty());
    } else {
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, L"network error");
        EXPECT_EQ(shown[0].text, c.message);
    }
    // Choosing "client" asks for the list exactly once, and with no "cmd", unlike the registration
    // of a host.
    if (c.status == 200) {
        EXPECT_EQ(service_.paths(), std::vector<std::string>{"/trenzel/r/server/"});
    }
}

// In "hosts" the address of 32 characters drops its whole line, while the line after it is still
// read, its name cut from 40 to 31 characters. "None" is a good answer without entries: an empty
// list and no message. "Missing" has a well-formed body, yet the status 404 keeps it out of the
// list. With no answer at all the status shown is 0.
INSTANTIATE_TEST_SUITE_P(
    Answers, ServerListAnswer,
    testing::Values(ListCase{"hosts", 200,
                             "'192.168.0.5', 10040, 'alice'\n'" + std::string(32, '9') + "', 1, 'toolong'\n'10.0.0.2', 10041, '" +
                                 std::string(40, 'b') + "'\n",
                             {L"alice", std::wstring(31, L'b')}, L""},
                    ListCase{"none", 200, "nothing here\n", {}, L""},
                    ListCase{"missing", 404, "'192.168.0.5', 10040, 'alice'\n", {}, L"return code: 404"},
                    ListCase{"unreachable", 0, "", {}, L"return code: 0"}),
    [](const testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

TEST_F(StartDialogTest, ConnectFromTheListJoinsThatHost)
{
    start();
    // Port 0 lets the system pick a free one; waitUntilListening() returns the real number, which
    // goes into the list below.
    InputServer host(0, "127.0.0.1");
    host.launch();
    const int hostPort = host.waitUntilListening(5000);
    ASSERT_GT(hostPort, 0);
    // The wanted host is the second entry, so an attempt that took the first one, whatever was
    // chosen, would show the wrong address and port.
    service_.answer(200, "'10.255.255.1', 9, 'elsewhere'\n'127.0.0.1', " + std::to_string(hostPort) + ", 'alice'\n");
    StartDialog* d = open();
    ASSERT_NE(d, nullptr);
    choose(d, clientChoice);
    ASSERT_TRUE(updateUntil([&] { return !d->isListPending(); }));
    // Nothing chosen yet: nothing happens.
    click(d->getConnectListButton());
    EXPECT_EQ(d->getConnectThread(), nullptr);
    d->getServerCombo()->choose(1);
    update(2);
    // Clicks and dispatches without a full update, so the attempt can be examined before polling
    // may clear it away.
    d->getConnectListButton()->click();
    app_->getDispatcher()->dispatch();
    ASSERT_NE(d->getConnectThread(), nullptr);
    EXPECT_EQ(d->getConnectThread()->getHost(), "127.0.0.1");
    EXPECT_EQ(d->getConnectThread()->getPort(), hostPort);
    shot("client");
    ASSERT_TRUE(updateUntil([&] { return !d->getConnectThread(); }));
    EXPECT_TRUE(connected());
    EXPECT_TRUE(messages().empty());
    // Counted on the host's side: one connection arrived, not several.
    EXPECT_EQ(host.getClientCount(), 1);
}

// One text for the port box. The last two fields matter only where the text is accepted.
struct PortCase {
    std::wstring text;
    bool accepted;
    int connectPort;       // as typed
    std::uint16_t stored;  // "last_port" afterwards
};
class TypedPort : public StartDialogTest, public testing::WithParamInterface<PortCase> {};

// A refused text must leave no trace: no attempt, and the old address and port still in the
// settings. An accepted one is stored when the attempt begins, before it is known whether it
// succeeds.
TEST_P(TypedPort, OnlyAWholeNumberConnectsAndTheSettingKeepsSixteenBits)
{
    const PortCase& c = GetParam();
    // Values that differ from the ones typed below, so both an unwanted change and a missing one
    // would show.
    start("last_server=10.0.0.9\nlast_port=555\n");
    StartDialog* d = open();
    ASSERT_NE(d, nullptr);
    choose(d, clientChoice);
    d->getAddressEdit()->setText(L"127.0.0.1");
    d->getPortEdit()->setText(c.text);
    // Handled, but not yet polled: a refused attempt would be gone after the next update.
    d->getConnectAddressButton()->click();
    app_->getDispatcher()->dispatch();
    if (!c.accepted) {
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0].title, L"error");
        EXPECT_EQ(messages()[0].text, L"portには数値を入力してください");
        EXPECT_EQ(d->getConnectThread(), nullptr);
        EXPECT_EQ(app_->getConfig().lastServer(), "10.0.0.9");
        EXPECT_EQ(app_->getConfig().lastPort(), 555);
        return;
    }
    ASSERT_NE(d->getConnectThread(), nullptr);
    EXPECT_EQ(d->getConnectThread()->getPort(), c.connectPort);
    EXPECT_EQ(d->getConnectThread()->getHost(), "127.0.0.1");
    EXPECT_EQ(app_->getConfig().lastServer(), "127.0.0.1");
    EXPECT_EQ(app_->getConfig().lastPort(), c.stored);
}

// The whole text must be a number: a trailing letter, a leading space, a lone sign and nothing at
// all are refused, and so is 99999999999, which does not fit 32 bits. 70000 is tried as typed but
// stored as 70000 - 65536 = 4464; -1 likewise becomes 65535.
INSTANTIATE_TEST_SUITE_P(Texts, TypedPort,
                         testing::Values(PortCase{L"10040x", false, 0, 0}, PortCase{L" 10040", false, 0, 0},
                                         PortCase{L"", false, 0, 0}, PortCase{L"+", false, 0, 0},
                                         PortCase{L"99999999999", false, 0, 0},
                                         PortCase{L"10040", true, 10040, 10040},
                                         PortCase{L"70000", true, 70000, 4464},
                                         PortCase{L"-1", true, -1, 65535}));

TEST_F(StartDialogTest, ATypedAddressJoinsAndAFailureIsShownOnce)
{
    start();
    InputServer host(0, "127.0.0.1");
    host.launch();
    const int hostPort = host.waitUntilListening(5000);
    ASSERT_GT(hostPort, 0);
    StartDialog* d = open();
    ASSERT_NE(d, nullptr);
    choose(d, clientChoice);

    // Refused: the text of the failure, and the status is cleared.
    d->getAddressEdit()->setText(L"127.0.0.1");
    // No one listens on a port just found free, so the connection is refused quickly and the
    // attempt ends with an error text.
    d->getPortEdit()->setText(std::to_wstring(freePort()));
    click(d->getConnectAddressButton());
    ASSERT_TRUE(updateUntil([&] { return !d->getConnectThread(); }));
    update(2);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].title, L"network error");
    EXPECT_FALSE(messages()[0].text.empty());
    EXPECT_EQ(d->getStatusLabel()->getText(), L"");
    EXPECT_NE(std::dynamic_pointer_cast<InputClientIP>(getInputClient()), nullptr); // stays until the next choice
    // More updates with the failed client still in place: the failure must not be reported again
    // at each poll.
    update(20);
    EXPECT_EQ(messages().size(), 1u);

    d->getPortEdit()->setText(std::to_wstring(hostPort));
    click(d->getConnectAddressButton());
    ASSERT_TRUE(updateUntil([&] { return !d->getConnectThread(); }));
    EXPECT_TRUE(connected());
    // Still the first message, which was never closed; the successful attempt added none.
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_EQ(app_->getConfig().lastPort(), hostPort);
}

// An attempt dropped by another choice never reports, however it ends.
TEST_F(StartDialogTest, ADroppedAttemptNeverReports)
{
    start();
    // Accepts and says nothing until the test lets it go: the handshake hangs.
    boost::asio::io_context io;
    // The system completes the TCP connection by itself for a listening socket, so the client gets
    // through to the handshake and then waits for bytes that do not come.
    boost::asio::ip::tcp::acceptor silent(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
    StartDialog* d = open();
    ASSERT_NE(d, nullptr);
    choose(d, clientChoice);
    d->getAddressEdit()->setText(L"127.0.0.1");
    d->getPortEdit()->setText(std::to_wstring(silent.local_endpoint().port()));
    click(d->getConnectAddressButton());
    // Keeps the attempt alive after the dialog has let go of it, so that its end can be observed
    // below.
    const std::shared_ptr<StartDialog::ConnectThread> attempt = d->getConnectThread();
    ASSERT_NE(attempt, nullptr);
    update(5);
    EXPECT_EQ(d->getStatusLabel()->getText(), L"connectiong...");
    boost::asio::ip::tcp::socket peer(io);
    // Takes the server's end of the waiting connection, so the test decides when it breaks.
    silent.accept(peer);

    // Leaving "client" drops the attempt, and coming back does not revive it.
    choose(d, localChoice);
    choose(d, clientChoice);
    EXPECT_EQ(d->getConnectThread(), nullptr);
    peer.close(); // the handshake fails now
    // The attempt itself does fail and records its text; the updates meanwhile give the dialog
    // every chance to show it by mistake, and the ten that follow catch a late report.
    ASSERT_TRUE(updateUntil([&] { return !attempt->getErrorText().empty(); }));
    update(10);
    EXPECT_TRUE(messages().empty());
    EXPECT_NE(getInputClient(), attempt->getClient());
}

// ---- the keyboard alone ----------------------------------------------------------------------

class KeyboardTest : public StartDialogTest {
protected:
    // A key stroke as the devices read it.
    void stroke(std::uint16_t bit)
    {
        // The bit is held for one update and then released. Without the release, the next stroke
        // of the same key would look like the key still being held; the extra updates let the
        // effect settle.
        keys_ = bit;
        update();
        keys_ = 0;
        update(3);
    }
    // Moves the cursor with the arrows onto the window by the fewest strokes: the way is
    // found with the cursor's own moves, then taken with the keys.
    bool reach(sgui::Window* target)
    {
        // With no way to the target the result is false and no key is pressed.
        const auto way = wayTo(target);
        if (!way)
            return false;
        for (Arrow arrow : *way)
            stroke(arrow == Arrow::up     ? InputBit::up
                   : arrow == Arrow::down ? InputBit::down
                   : arrow == Arrow::left ? InputBit::left
                                          : InputBit::right);
        // The way was only worked out beforehand, so the cursor is checked again after the real
        // strokes.
        return Selecter::instance()->getSelected() == target;
    }
    // Moves the cursor there and strokes button 0, which works the selected control as a click
    // does. If the target cannot be reached, only this function is left; the test goes on.
    void press(sgui::Window* target)
    {
        ASSERT_TRUE(reach(target)) << ChatLog::narrow(target->getText());
        stroke(InputBit::button(0));
    }
    // Queues one key-down per character, with the symbol and the character code alike, which holds
    // for the digits typed here. An update has to follow before the box takes them in.
    static void type(const std::string& text)
    {
        for (char c : text)
            push(SDL_KEYDOWN, static_cast<SDLKey>(c), static_cast<Uint16>(c));
    }
    // Return carries its character code 13; the other keys carry 0, no character, so an edit box
    // treats them as commands.
    static void typeKey(SDLKey key) { push(SDL_KEYDOWN, key, key == SDLK_RETURN ? 13 : 0); }
};

TEST_F(KeyboardTest, ModeStageAndStartByTheKeys)
{
    start();
    app_->getClearFlag().get(2) = 0b00100;
    update(2);
    stroke(InputBit::button(0)); // the title's "start" is selected at first
    StartDialog* d = StartDialog::getOpen();
    ASSERT_NE(d, nullptr);
    update(2);
    EXPECT_EQ(Selecter::instance()->getSelected(), d->getStartButton());
    press(d->getModeButton(2));
    EXPECT_EQ(d->getSettings().mode, 2);
    // Bit 2 of the "heavy" flags is stage 3, so the button exists only once the mode has been
    // changed by the keys.
    ASSERT_NE(d->getStageButton(3), nullptr);
    press(d->getStageButton(3));
    EXPECT_EQ(d->getSettings().stage, 3);
    press(d->getStartButton());
    ASSERT_TRUE(updateUntil([] { return screens().game != nullptr; }));
    EXPECT_EQ(screens().game->getGame()->getSettings().mode, 2);
    EXPECT_EQ(screens().game->getGame()->getSettings().stage, 3);
}

TEST_F(KeyboardTest, JoinByTheListAndByATypedPort)
{
    // Fills the address box beforehand, so that only the port has to be typed later.
    start("last_server=127.0.0.1\n");
    InputServer host(0, "127.0.0.1");
    host.launch();
    const int hostPort = host.waitUntilListening(5000);
    ASSERT_GT(hostPort, 0);
    service_.answer(200, "'127.0.0.1', " + std::to_string(hostPort) + ", 'alice'\n'127.0.0.1', 1, 'bob'\n");
    StartDialog* d = open();
    ASSERT_NE(d, nullptr);
    update(2);
    press(d->getNetworkButton(clientChoice));
    ASSERT_TRUE(updateUntil([&] { return !d->isListPending(); }));
    // The hidden groups' controls are out of the cursor's way.
    for (const sgui::Window* w : Selecter::instance()->getCandidates())
        EXPECT_TRUE(w->isVisible());

    // The drop-down: its button opens the list, the keys reach its entries.
    press(d->getServerCombo()->getButton());
    ASSERT_TRUE(d->getServerCombo()->getList()->isVisible());
    // Updates after the list opens, before its entries are sought with the arrows.
    update(2);
    press(d->getServerCombo()->getList()->getItem(0));
    EXPECT_FALSE(d->getServerCombo()->getList()->isVisible());
    EXPECT_EQ(d->getServerCombo()->getText(), L"alice");
    update(2);
    // Choosing an entry puts the cursor on the connect button, so a single stroke joins without
    // any arrows.
    EXPECT_EQ(Selecter::instance()->getSelected(), d->getConnectListButton());
    stroke(InputBit::button(0));
    ASSERT_TRUE(updateUntil([&] { return !d->getConnectThread(); }));
    EXPECT_TRUE(connected()); // "bob" (port 1) would have been refused
    EXPECT_TRUE(messages().empty());
    // The chat opens with the first relay (and the cursor starts afresh).
    ASSERT_TRUE(updateUntil([] { return ChatDialog::instance() != nullptr; }));
    update(2);
    shot("client-list");

    // The port box: entered by the key, typed into while the arrows move nothing, left by
    // Return.
    press(d->getPortEdit());
    ASSERT_TRUE(d->getPortEdit()->isFocused());
    // Five steps right bring the caret behind the five characters of the default "10040", wherever
    // it stood; five backspaces then empty the box.
    for (SDLKey k : {SDLK_RIGHT, SDLK_RIGHT, SDLK_RIGHT, SDLK_RIGHT, SDLK_RIGHT, SDLK_BACKSPACE, SDLK_BACKSPACE,
                     SDLK_BACKSPACE, SDLK_BACKSPACE, SDLK_BACKSPACE}) {
        typeKey(k);
        update();
    }
    type(std::to_string(hostPort));
    update(2);
    // While the box has the focus, an arrow must not carry the cursor off to another control.
    stroke(InputBit::up);
    EXPECT_EQ(Selecter::instance()->getSelected(), d->getPortEdit());
    typeKey(SDLK_RETURN);
    update(2);
    EXPECT_FALSE(d->getPortEdit()->isFocused());
    EXPECT_EQ(d->getPortEdit()->getText(), std::to_wstring(hostPort));
    // Holding the old client keeps its address from being used again, so a different pointer below
    // proves that a new client was made.
    const std::shared_ptr<IInputClient> before = getInputClient();
    press(d->getConnectAddressButton());
    ASSERT_TRUE(updateUntil([&] { return !d->getConnectThread(); }));
    EXPECT_NE(getInputClient(), before);
    EXPECT_TRUE(connected());
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(app_->getConfig().lastPort(), hostPort);
}

} // namespace
} // namespace trenzel
