/*
 * Runs the start screen, where the player picks local play, hosting or joining, then a mode and
 * stage. Toggle presses arrive in handleEvent and go to the choose methods, which swap the global
 * input server and client and record the game in settings_. Connecting and fetching the server
 * list run in the background, and update polls both, so widgets change only there and in event
 * handling. The start button either starts the game directly or, when hosting, sends a start
 * message through the host's own client. Closing the dialog drops the server, the client and
 * pending work.
 */
#include "online/StartDialog.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "config/ClearFlag.h"
#include "config/Config.h"
#include "input/ScreenControl.h"
#include "input/ChatDialog.h"
#include "input/ChatLog.h"
#include "input/CurrentInput.h"
#include "input/InputClientIP.h"
#include "input/InputClientLocal.h"
#include "input/InputMessage.h"
#include "input/InputServer.h"
#include "online/ServerList.h"
#include "online/ServerListItem.h"
#include "sgui/MenuCursor.h"
#include "sgui/App.h"
#include "sgui/Button.h"
#include "sgui/Combo.h"
#include "sgui/Edit.h"
#include "sgui/Event.h"
#include "sgui/Label.h"
#include "sgui/List.h"
#include "sgui/MessageDialog.h"
#include "sgui/OpenSlot.h"
#include "sgui/ToggleButton.h"
#include "sgui/ToolTip.h"
#include "sgui/View.h"
#include "vesk/HTTPRequestAsync.h"
#include "world/Services.h"

namespace trenzel {

namespace {

// Set as the constructor's last steps and given up in close() or the destructor, so it stands for
// the one dialog that counts as open.
StartDialog* openStart = nullptr;

// These values index networkButtons_ and are also the offsets from localId, so the order must
// match networkNames in the constructor.
constexpr int localChoice = 0;
constexpr int serverChoice = 1;
constexpr int clientChoice = 2;

// How long the host waits for its own server to listen before it connects to it.
constexpr int listenWaitMs = 1000;

const wchar_t* const modeNames[StartDialog::modeCount] = {L"light", L"normal", L"heavy", L"excess", L"future"};
const wchar_t* const modeTips[StartDialog::modeCount] = {
    L"破片倍率1.0\n少々画面が寂しいモードです。",
    L"破片倍率1.8\nそこそこ画面が賑やかなモードです。",
    L"破片倍率3.2\n適度に画面が賑やかなモードです。",
    L"破片倍率4.8\n必要以上に画面が賑やかなモードです。",
    L"破片倍率9.0\n2年後くらいの最新マシンで快適に遊べると思います。",
};

// One bit per stage, stage 1 in bit 0: the five low bits stand for stages 1 to 5.
constexpr std::int32_t allStages = 0x1F;

// Without clear flags nothing counts as cleared, which leaves the first three modes and "all
// stage".
std::int32_t clearBits(int mode)
{
    IClearFlag* flags = Services::getClearFlag();
    return flags ? flags->get(mode) : 0;
}

// Stage 0 lands at (5, 97), stage 1 at (70, 97), and stage 4 at (70, 122), since 4 % 3 and 4 / 3
// are both 1.
sgui::Point stageButtonPosition(int stage)
{
    // "all stage" first, then the single stages in rows of three after it.
    return sgui::Point(5.0f + 65.0f * static_cast<float>(stage % 3), 97.0f + 25.0f * static_cast<float>(stage / 3));
}

sgui::Window* rootView()
{
    sgui::App* app = sgui::App::instance();
    return app ? app->getView() : nullptr;
}

} // namespace

// Accepts an optional sign followed by decimal digits and nothing else, so "", "+", " 5" and "5x"
// fail. The digits are checked by hand because strtoll would skip leading blanks and stop quietly
// at the first odd character. On failure value is left untouched.
bool parseWholeInt(const std::string& text, std::int32_t& value)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    if (i == text.size())
        return false;
    for (std::size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9')
            return false;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number. The range check then catches what fits a long long but not 32 bits,
    // such as 2147483648.
    errno = 0;
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
        return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

// ---- the connect thread ----------------------------------------------------------------------

StartDialog::ConnectThread::ConnectThread(std::shared_ptr<InputClientIP> client, std::string host, int port)
{
    state_->client = std::move(client);
    state_->host = std::move(host);
    state_->port = port;
}

// Does not wait for the thread, which may still sit in connect(); it holds its own reference to
// the state and sees the flag when connect() returns.
StartDialog::ConnectThread::~ConnectThread() { state_->abandoned = true; }

void StartDialog::ConnectThread::launch()
{
    // An attempt is launched once; a repeated call does nothing.
    if (getHandle())
        return;
    Thread::launch();
    if (getHandle()) {
        // Blocks until run() has copied state_. Without this the owner could destroy the object
        // before the new thread had read its member.
        state_->taken.wait();
    } else {
        // No thread came up to report anything, so the failure is recorded here and pollConnect
        // shows it like any other error.
        std::lock_guard<std::mutex> guard(state_->lock);
        state_->errorText = "StartDialog::ConnectThread::launch()";
    }
}

int StartDialog::ConnectThread::run()
{
    // The copy must come before the post: once launch() returns, this object may be gone, and the
    // copy is what keeps the state alive.
    const std::shared_ptr<State> state = state_;
    state->taken.post();
    // From here on only `state`: the dialog may have let this object go.
    std::string error;
    try {
        state->client->connect(state->host, state->port);
        // An attempt nobody waits for any more does not join the game.
        if (!state->abandoned)
            state->client->launch();
    } catch (const std::exception& e) {
        error = e.what();
        if (error.empty())
            error = "network error";
    }
    // The outcome is published under the lock that isDone() and getErrorText() take. Exactly one
    // of done and errorText is set by this thread.
    std::lock_guard<std::mutex> guard(state->lock);
    if (error.empty())
        state->done = true;
    else
        state->errorText = error;
    return 0;
}

bool StartDialog::ConnectThread::isDone() const
{
    std::lock_guard<std::mutex> guard(state_->lock);
    return state_->done;
}

std::string StartDialog::ConnectThread::getErrorText() const
{
    std::lock_guard<std::mutex> guard(state_->lock);
    return state_->errorText;
}

// ---- the dialog ------------------------------------------------------------------------------

StartDialog::StartDialog(sgui::Window* parent)
    : Dialog(parent, sgui::Point(140, 100), sgui::Point(360, 230), L"start", dialogId,
             sgui::DIALOG_MOVABLE | sgui::DIALOG_CLOSE_BUTTON)
{
    // Checked before any child window is made.
    sgui::requireVacant(openStart, "StartDialog::StartDialog()");
    using sgui::Point;

    networkGroup_ = new sgui::Window(this, Point(0, 30), Point(60, 200));
    new sgui::Label(networkGroup_, Point(5, 0), Point(55, 20), L"network");
    const wchar_t* networkNames[3] = {L"local", L"server", L"client"};
    for (int i = 0; i < 3; ++i)
        networkButtons_[static_cast<std::size_t>(i)] = new sgui::ToggleButton(
            networkGroup_, Point(5, 22.0f + 25.0f * static_cast<float>(i)), Point(50, 20), networkNames[i], localId + i);

    // The delay group comes before the mode group so that the mode group's start button, which
    // the delay group does not cover, is the later sibling.
    delayGroup_ = new sgui::Window(this, Point(260, 30), Point(100, 200));
    new sgui::Label(delayGroup_, Point(5, 0), Point(90, 20), L"delay");
    delayEdit_ = new sgui::Edit(delayGroup_, Point(5, 22), Point(80, 20), L"5");

    clientGroup_ = new sgui::Window(this, Point(60, 30), Point(300, 200));
    // These defaults stand when no settings are loaded.
    std::string lastServer = "192.168.0.1";
    int lastPort = 10040;
    if (Config* config = Services::getConfig()) {
        lastServer = config->lastServer();
        lastPort = config->lastPort();
    }
    new sgui::Label(clientGroup_, Point(5, 0), Point(180, 20), L"address");
    new sgui::Label(clientGroup_, Point(190, 0), Point(60, 20), L"port");
    addressEdit_ = new sgui::Edit(clientGroup_, Point(5, 22), Point(180, 20), ChatLog::widen(lastServer), addressId);
    portEdit_ = new sgui::Edit(clientGroup_, Point(190, 22), Point(60, 20), std::to_wstring(lastPort), portId);
    connectAddressButton_ = new sgui::Button(clientGroup_, Point(5, 47), Point(80, 20), L"connect", connectAddressId);
    statusLabel_ = new sgui::Label(clientGroup_, Point(90, 49), Point(200, 20), L"");
    new sgui::Label(clientGroup_, Point(5, 80), Point(180, 20), L"server list");
    serverCombo_ = new sgui::Combo(clientGroup_, Point(5, 102), Point(245, 18));
    connectListButton_ = new sgui::Button(clientGroup_, Point(5, 127), Point(80, 20), L"connect", connectListId);

    // Covers the same rectangle as the client group; chooseNetwork shows one of the two and hides
    // the other.
    modeGroup_ = new sgui::Window(this, Point(60, 30), Point(300, 200));
    new sgui::Label(modeGroup_, Point(5, 0), Point(60, 20), L"mode");
    // "excess" and "future" are offered once every stage of the mode before them is cleared.
    for (int mode = 0; mode < modeCount; ++mode) {
        // Mode 3 looks at the flags of mode 2, and mode 4 at those of mode 3. With clearBits(2) at
        // 0x0F stage 5 is missing, so mode 3 gets no button; loops over modeButtons_ must
        // therefore expect entries without one.
        if (mode >= 3 && (clearBits(mode - 1) & allStages) != allStages)
            continue;
        auto* button = new sgui::ToggleButton(
            modeGroup_, Point(5.0f + 65.0f * static_cast<float>(mode % 3), 22.0f + 25.0f * static_cast<float>(mode / 3)),
            Point(60, 20), modeNames[mode], firstModeId + mode);
        new sgui::ToolTip(button, modeTips[mode]);
        modeButtons_[static_cast<std::size_t>(mode)] = button;
    }
    new sgui::Label(modeGroup_, Point(5, 75), Point(60, 20), L"stage");
    // Only "all stage" exists for every mode; refreshStageButtons adds the single stages.
    stageButtons_[0] = new sgui::ToggleButton(modeGroup_, stageButtonPosition(0), Point(60, 20), L"all stage", firstStageId);
    startButton_ = new sgui::Button(modeGroup_, Point(5, 170), Point(190, 22), L"start", startId);

    clientGroup_->setVisible(false);
    delayGroup_->setVisible(false);

    // Only marks what exists already: nothing is created and the groups stay as they are.
    int choice = localChoice;
    // The server is tested first because a host also has an InputClientIP, the one connected to
    // its own server.
    if (getInputServer())
        choice = serverChoice;
    else if (std::dynamic_pointer_cast<InputClientIP>(getInputClient()))
        choice = clientChoice;
    networkButtons_[static_cast<std::size_t>(choice)]->setState(1);

    // Mode 1 always has a button, as only modes from 3 up can be skipped.
    modeButtons_[1]->setState(1);
    refreshStageButtons();

    subscribe(sgui::EVENT_CREATE);
    subscribe(sgui::EVENT_BUTTON_PRESS);
    subscribe(sgui::EVENT_BUTTON_CLICK);
    subscribe(sgui::EVENT_COMBO_CHOOSE);
    // Done after the children are built, so an exception on the way leaves no pointer to a
    // half-made dialog.
    openStart = this;
    raise();
}

// Covers a dialog destroyed without close(). The input server and client are left alone here; only
// close() drops them.
StartDialog::~StartDialog()
{
    sgui::leaveSlot(openStart, this);
}

StartDialog* StartDialog::getOpen() { return openStart; }

// Gives up the slot first, so getOpen() no longer returns this dialog while the rest is taken
// down. Resetting the connect thread marks its attempt as abandoned, so a late connection does not
// join a game.
void StartDialog::close()
{
    sgui::leaveSlot(openStart, this);
    Dialog::close();
    connectThread_.reset();
    listRequest_.reset();
    setInputServer(nullptr);
    setInputClient(nullptr);
}

bool StartDialog::handleEvent(sgui::Event* event)
{
    sgui::Window* source = event->getSource();
    const int type = event->getType();
    if (type == sgui::EVENT_CREATE) {
        // Puts the menu cursor on the start button as soon as that button's creation is announced.
        if (source && source == startButton_)
            if (sgui::IMenuCursor* cursor = sgui::getMenuCursor())
                cursor->setSelected(startButton_);
        return Dialog::handleEvent(event);
    }
    if (type == sgui::EVENT_COMBO_CHOOSE && source && source == serverCombo_) {
        // The list closed under the cursor: on to the button that joins the chosen host.
        if (sgui::IMenuCursor* cursor = sgui::getMenuCursor()) {
            cursor->setSelected(connectListButton_);
            cursor->requestRescan();
        }
        return true;
    }
    // Does not return: the press still goes on to the base class further down, which gets every
    // press that is not one of the choice toggles.
    if (type == sgui::EVENT_BUTTON_PRESS && source && source == serverCombo_->getButton())
        if (sgui::IMenuCursor* cursor = sgui::getMenuCursor())
            cursor->requestRescan(); // the list opens or closes: its entries come or go
    // From here on source is a non-null descendant of this dialog. The comparisons below rely on
    // that: a mode or stage without a button has a null entry, which can then never match.
    if ((type != sgui::EVENT_BUTTON_PRESS && type != sgui::EVENT_BUTTON_CLICK) || !source ||
        source == this || !isAncestorOf(source))
        return Dialog::handleEvent(event);

    auto* toggle = dynamic_cast<sgui::ToggleButton*>(source);
    int network = -1, mode = -1, stage = -1;
    for (int i = 0; i < 3; ++i)
        if (source == networkButtons_[static_cast<std::size_t>(i)])
            network = i;
    for (int i = 0; i < modeCount; ++i)
        if (source == modeButtons_[static_cast<std::size_t>(i)])
            mode = i;
    for (int i = 0; i <= stageCount; ++i)
        if (source == stageButtons_[static_cast<std::size_t>(i)])
            stage = i;
    const bool ours = toggle && (network >= 0 || mode >= 0 || stage >= 0);

    // Choice toggles act on the press, the plain buttons on the click. A toggle's click is only
    // used to hold its state.
    if (type == sgui::EVENT_BUTTON_PRESS) {
        if (!ours)
            return Dialog::handleEvent(event);
        if (network >= 0)
            chooseNetwork(network);
        else if (mode >= 0)
            chooseMode(mode);
        else
            chooseStage(stage);
        return true;
    }
    if (ours) {
        // The selected toggle was clicked again: it stays selected.
        toggle->setState(1);
        return true;
    }
    if (source == connectAddressButton_) {
        connectClicked();
        return true;
    }
    if (source == connectListButton_) {
        connectListClicked();
        return true;
    }
    if (source == startButton_) {
        startClicked();
        return true;
    }
    return Dialog::handleEvent(event);
}

// Both polls return at once when nothing is pending or finished, so they are cheap to call on each
// update.
void StartDialog::update()
{
    Dialog::update();
    pollConnect();
    pollServerList();
}

// Tears down the old network before building the new one, then shows the groups that fit: mode for
// local, mode and delay for server, client for client. Choosing the server blocks briefly while it
// starts to listen.
void StartDialog::chooseNetwork(int choice)
{
    dropNetwork();
    if (choice == localChoice) {
        std::string name = "nullpo";
        if (Config* config = Services::getConfig())
            name = config->scoreName();
        setInputClient(std::make_shared<InputClientLocal>(name));
        modeGroup_->setVisible(true);
        delayGroup_->setVisible(false);
    } else if (choice == serverChoice) {
        startServer();
        modeGroup_->setVisible(true);
        delayGroup_->setVisible(true);
    } else {
        requestServerList();
        modeGroup_->setVisible(false);
        delayGroup_->setVisible(false);
    }
    clientGroup_->setVisible(choice == clientChoice);

    // Runs after the visibility changes: a selection that has just been hidden is dropped, and the
    // rescan then sees the groups as they now are.
    if (sgui::IMenuCursor* cursor = sgui::getMenuCursor()) {
        if (cursor->getSelected() && !cursor->getSelected()->isVisible())
            cursor->setSelected(nullptr);
        cursor->rescan();
    }
    // Only the others are switched off; the chosen toggle was already turned on by the press that
    // led here.
    for (int i = 0; i < 3; ++i)
        if (i != choice)
            networkButtons_[static_cast<std::size_t>(i)]->setState(0);
}

void StartDialog::chooseMode(int mode)
{
    // Must be stored before refreshStageButtons, which reads the mode from settings_.
    settings_.mode = mode;
    refreshStageButtons();
    for (int i = 0; i < modeCount; ++i)
        if (i != mode && modeButtons_[static_cast<std::size_t>(i)])
            modeButtons_[static_cast<std::size_t>(i)]->setState(0);
}

// Stage 0 means "all stage". Stages not yet cleared in the current mode have no button, hence the
// test in the loop.
void StartDialog::chooseStage(int stage)
{
    settings_.stage = stage;
    for (int i = 0; i <= stageCount; ++i)
        if (i != stage && stageButtons_[static_cast<std::size_t>(i)])
            stageButtons_[static_cast<std::size_t>(i)]->setState(0);
}

void StartDialog::connectClicked()
{
    const std::string address = ChatLog::narrow(addressEdit_->getText());
    std::int32_t port = 0;
    // A bad port ends the attempt before anything is saved, so the stored address and port change
    // together or not at all.
    if (!parseWholeInt(ChatLog::narrow(portEdit_->getText()), port)) {
        showMessage(L"error", L"portには数値を入力してください");
        return;
    }
    if (Config* config = Services::getConfig()) {
        // The lock covers both writes and is released at the end of this block, before the
        // connection starts. A typed 70000 is stored as 4464 but passed on to connectTo as 70000.
        vesk::ScopedLock lock(config->getLock());
        config->setLastServer(address);
        // The setting holds 16 bits; the connection uses the number as typed.
        config->setLastPort(static_cast<std::uint16_t>(port & 0xFFFF));
    }
    connectTo(address, port);
}

void StartDialog::connectListClicked()
{
    // Prefers the entry selected in the list and falls back to the combo's chosen item. The
    // "connecting..." row is a plain ListItem, so the cast gives null and the click does nothing,
    // as it does with no item at all.
    sgui::ListItem* chosen = serverCombo_->getList()->getSelectedItem(0);
    if (!chosen)
        chosen = serverCombo_->getChosenItem();
    if (auto* item = dynamic_cast<ServerListItem*>(chosen))
        connectTo(item->getAddress(), item->getPort());
}

void StartDialog::startClicked()
{
    // Without an input server the game starts right here with the chosen settings; the delay is
    // neither read nor checked.
    if (!getInputServer()) {
        if (IScreenControl* screens = getScreenControl())
            screens->startGame(settings_);
        return;
    }
    std::int32_t delay = 0;
    // The parse comes first, so delay is compared only when it holds the typed number. Zero and
    // negative values are refused with the same message as text.
    if (!parseWholeInt(ChatLog::narrow(delayEdit_->getText()), delay) || delay < 1) {
        showMessage(L"error", L"delayには1以上の数値を入力してください");
        return;
    }
    settings_.delay = delay;
    // The host does not start its own game here; it sends mode, stage, seed and delay as a message
    // through its client.
    if (std::shared_ptr<IInputClient> client = getInputClient())
        client->sendMessage(InputMessage::makeStart(0, settings_.mode, settings_.stage, settings_.seed, delay));
}

// Resetting the thread object only abandons the attempt. The client it was connecting stays alive
// in the shared state until that thread ends.
void StartDialog::dropNetwork()
{
    setInputServer(nullptr);
    setInputClient(nullptr);
    connectThread_.reset();
}

// The host takes part as a client of its own server. Listening has to come before connecting,
// otherwise the connection to localhost could be refused. The result of the wait is not examined;
// a failed connection is reported by pollConnect.
void StartDialog::startServer()
{
    auto server = std::make_shared<InputServer>();
    setInputServer(server);
    server->launch();
    // Returns as soon as the server listens (within a few milliseconds as a rule).
    server->waitUntilListening(listenWaitMs);
    int port = 10040;
    if (Config* config = Services::getConfig())
        port = config->port();
    connectTo("localhost", port);
    openChat();
    // Above the chat dialog.
    raise();
}

// Returns while the connection is still being made. The new client is installed at once, but it is
// launched by the connect thread, and only after connect() succeeds.
void StartDialog::connectTo(const std::string& host, int port)
{
    statusLabel_->setText(L"connectiong...");
    // Lets go of the old client before the new attempt begins.
    setInputClient(nullptr);
    auto client = std::make_shared<InputClientIP>();
    // A previous attempt is let go as it is; its outcome is never looked at.
    connectThread_ = std::make_shared<ConnectThread>(client, host, port);
    connectThread_->launch();
    setInputClient(client);
}

// An attempt has three states: not done without an error text is still running, done is success,
// and a text is failure. Both endings drop the thread object and clear the status label; only
// failure shows a message.
void StartDialog::pollConnect()
{
    if (!connectThread_)
        return;
    if (!connectThread_->isDone()) {
        const std::string error = connectThread_->getErrorText();
        if (error.empty())
            return; // still connecting
        showMessage(L"network error", ChatLog::widen(error));
    }
    connectThread_.reset();
    statusLabel_->setText(L"");
}

// Assigning a new request drops the old one, so choosing "client" twice shows only the later
// answer. Until then the combo holds one placeholder row.
void StartDialog::requestServerList()
{
    serverCombo_->clear();
    serverCombo_->addItem(new sgui::ListItem(L"connecting..."));
    listRequest_ = std::make_shared<vesk::HTTPRequestAsync>(webServerHost(), serverListPath);
    listRequest_->launch();
}

void StartDialog::pollServerList()
{
    if (!listRequest_ || !listRequest_->isFinished())
        return;
    // Cleared before the status is checked, so the placeholder disappears on failure too and the
    // combo is then empty.
    serverCombo_->clear();
    // Refers into listRequest_, so the reset has to stay at the end.
    vesk::HTTPRequest& request = listRequest_->request();
    if (request.status() != 200) {
        char text[64];
        std::snprintf(text, sizeof text, "return code: %d", request.status());
        showMessage(L"network error", ChatLog::widen(text));
    } else {
        for (const ServerEntry& e : parseServerList(request.bodyText()))
            serverCombo_->addItem(new ServerListItem(e.address, e.port, e.name));
    }
    listRequest_.reset();
}

// Brings the single-stage buttons in line with the stages cleared in settings_.mode. A button
// valid in both the old and the new mode is left as it is, so a selected stage survives the change
// of mode.
void StartDialog::refreshStageButtons()
{
    bool any = false;
    for (int n = 1; n <= stageCount; ++n)
        any = any || stageButtons_[static_cast<std::size_t>(n)];
    // With no single-stage button there is nothing else to select, so "all stage" is turned on.
    // This also sets the initial choice when the constructor calls here.
    if (!any) {
        stageButtons_[0]->setState(1);
        settings_.stage = 0;
    }
    // Bit n - 1 belongs to stage n: bits of 0x05 give buttons for stages 1 and 3 and remove those
    // of 2, 4 and 5.
    const std::int32_t bits = clearBits(settings_.mode);
    for (int n = 1; n <= stageCount; ++n) {
        // A reference to the array entry, so creating or clearing the button below updates
        // stageButtons_ itself.
        sgui::ToggleButton*& button = stageButtons_[static_cast<std::size_t>(n)];
        const bool cleared = (bits >> (n - 1) & 1) != 0;
        if (cleared && !button) {
            button = new sgui::ToggleButton(modeGroup_, stageButtonPosition(n), sgui::Point(60, 20),
                                            L"stage " + std::to_wstring(n), firstStageId + n);
            // In stage order, and before the start button.
            modeGroup_->raiseChild(startButton_);
        } else if (!cleared && button) {
            // The selected stage is about to vanish, so the choice falls back to "all stage";
            // otherwise settings_ would keep a stage this mode does not offer.
            if (button->getState() == 1) {
                stageButtons_[0]->setState(1);
                settings_.stage = 0;
            }
            // The entry must be nulled along with the close: it marks the stage as having no
            // button, so a later refresh can create it again.
            button->close();
            button = nullptr;
        }
    }
}

// The message hangs under the root view and not under this dialog.
void StartDialog::showMessage(const std::wstring& title, const std::wstring& text)
{
    new sgui::MessageDialog(rootView(), sgui::Point(120, 90), sgui::Point(300, 200), title, text);
}

StartDialog* openStartDialog(sgui::Window* parent)
{
    // An open dialog is returned as it is, and parent is then ignored.
    if (StartDialog* open = StartDialog::getOpen())
        return open;
    return new StartDialog(parent);
}

} // namespace trenzel
