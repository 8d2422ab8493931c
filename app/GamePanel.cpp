/*
 * Hosts a running game on a panel that covers its parent. update() steps the game, or lets
 * ReplaySeek step it during a seek; draw() shows the game or the seek's progress; handleEvent()
 * turns keys, pad buttons and clicks into pauses, chat and seeks. Keys and pads reach seekTo()
 * through seekByControl(), clicks call it directly. The game is released by close() or the
 * destructor, whichever comes first, and game_ is null from then on, so the methods that use it
 * test it first.
 */
#include "app/GamePanel.h"

#include <GL/gl.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "app/PausePanel.h"
#include "app/ReplaySeek.h"
#include "app/Screens.h"
#include "config/Config.h"
#include "input/CurrentInput.h"
#include "input/IInputClient.h"
#include "input/InputMessage.h"
#include "sgui/App.h"
#include "sgui/Drawing.h"
#include "sgui/Font.h"
#include "input/ChatDialog.h"
#include "sgui/Event.h"
#include "sgui/OpenSlot.h"
#include "vesk/MatrixSaver.h"
#include "world/Game.h"
#include "world/Services.h"

namespace trenzel {

namespace {

constexpr int escapeKey = 27;
constexpr int returnKey = 13;
// The "pad6" setting: the joystick's pause button.
constexpr int pausePad = 6;
// SDL 1.2's key symbols of the seek keys.
constexpr int leftKey = 276;
constexpr int rightKey = 275;
constexpr int homeKey = 278;
// The pads a replay leaves free ("pad0", "pad1" and "pad3" run it fast).
constexpr int backPad = 4;
constexpr int forwardPad = 5;
constexpr int startPad = 2;
// seekByControl's jumps to the start.
constexpr int toStart = -1000000;

} // namespace

GamePanel::GamePanel(sgui::Window* parent, Game* game)
    : Panel(parent, sgui::Point(0, 0), parent ? parent->getSize() : sgui::Point(640, 480))
{
    sgui::takeSlot(screens().game, this, "GamePanel::GamePanel()");
    game_ = game;
    // Made even for a null game, from default settings, so that draw() and handleEvent() can use
    // seek_ without a test.
    seek_ = std::make_unique<ReplaySeek>(game ? game->getSettings() : GameSettings());
    updateChatScreen();
    // The new panel covers its parent, so a chat that is already open is raised above it again.
    if (ChatDialog* chat = ChatDialog::instance())
        chat->raise();
    subscribe(sgui::EVENT_APP_BLUR);
    subscribe(sgui::EVENT_ICONIFY);
    subscribe(sgui::EVENT_MOUSE_DOWN);
    subscribe(sgui::EVENT_MOUSE_UP);
    subscribe(sgui::EVENT_MOUSE_MOVE);
    subscribe(sgui::EVENT_KEY_UP);
    subscribe(sgui::EVENT_JOY_BUTTON_UP);
}

GamePanel::~GamePanel()
{
    releaseGame();
    if (sgui::leaveSlot(screens().game, this))
        updateChatScreen();
}

void GamePanel::close()
{
    releaseGame();
    // Still in the tree: it has not been closed already.
    if (ChatDialog* chat = ChatDialog::instance(); chat && chat->getParent())
        chat->close();
    if (sgui::leaveSlot(screens().game, this))
        updateChatScreen();
    Panel::close();
}

void GamePanel::releaseGame()
{
    if (seek_)
        seek_->cancel();
    if (!game_)
        return;
    // The swap empties game_ before finish() runs. Anything that comes back to this panel
    // meanwhile finds no game, and a second releaseGame() returns early, so the record is written
    // once.
    vesk::Ref<Game> game;
    game.swap(game_);
    game->finish();
    game->writeRecord();
    // Drops this panel's reference while the input client still exists; the input objects go
    // afterwards.
    game.reset();
    dropInputServerAndClient();
}

void GamePanel::update()
{
    Panel::update();
    // A child (the fade back to the title) may have ended the game just now.
    if (!game_)
        return;
    // Taken before setupProjection() changes the GL state, and in scope for both the seek and the
    // ordinary step.
    vesk::ViewportSaver saver;
    setupProjection();
    // During a seek run() does the stepping; falling through to game_->update() would step the
    // game once more.
    if (seek_->isSeeking()) {
        seek_->run(game_);
        return;
    }
    game_->update();
}

bool GamePanel::seekTo(int frame)
{
    if (!game_ || screens().pause || screens().fade)
        return false;
    return seek_->seek(game_, frame);
}

bool GamePanel::isSeeking() const { return seek_ && seek_->isSeeking(); }

void GamePanel::cancelSeek()
{
    if (seek_)
        seek_->cancel();
}

bool GamePanel::seekByControl(int jump)
{
    // The result tells whether the control belongs to a replay, not whether a seek began: seekTo()
    // may refuse during a pause or a fade, and the key still counts as used.
    if (!seek_->isReplay() || !game_)
        return false;
    // Presses during a seek add up because they count from its target. With a seek from frame 1000
    // to 1600 under way, a further jump of 600 aims at 2200, wherever the game has got to.
    const int from = seek_->isSeeking() ? seek_->getTarget() : game_->getFrame();
    seekTo(jump == toStart ? 0 : from + jump);
    return true;
}

void GamePanel::draw()
{
    if (!game_)
        return;
    if (seek_->isShown()) {
        drawSeekProgress();
        return;
    }
    // Lighting and depth testing are on for the game alone; the flat drawing that follows, such as
    // the replay bar, needs them off.
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    game_->draw();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    if (seek_->isReplay()) {
        // The game leaves its camera's projection behind.
        setupProjection();
        drawReplayBar();
    }
}

void GamePanel::drawReplayBar()
{
    const int length = seek_->getRecordLength();
    // Frame 900 of a 3600-frame record gives 0.25, which fills the bar from 300 to 325. An empty
    // record gives 0 instead of a division by zero, and a game past the record's end stays at a
    // full bar.
    const float at = length > 0 ? std::min(1.0f, static_cast<float>(game_->getFrame()) / length) : 0.0f;
    sgui::setColor(sgui::Color(1, 1, 1, 0.25f));
    sgui::fillRect(sgui::Rect(barRight, barLeft, barTop, barBottom));
    sgui::setColor(sgui::Color(1, 1, 1, 0.9f));
    sgui::fillRect(sgui::Rect(barLeft + (barRight - barLeft) * at, barLeft, barTop, barBottom));
    sgui::setColor(sgui::Color(1, 1, 1, 1));
}

void GamePanel::drawSeekProgress()
{
    // The game is not drawn while it steps unseen: a dark screen with how far the seek is.
    sgui::setColor(sgui::Color(0, 0, 0, 1));
    sgui::fillRect(sgui::Rect(640, 0, 0, 480));
    const int target = seek_->getTarget();
    const int frame = game_->getFrame();
    sgui::setColor(sgui::Color(1, 1, 1, 0.9f));
    const sgui::App* app = sgui::App::instance();
    const std::string text = seek_->getProgressText(frame);
    // The text is widened char by char, which is right only for plain ASCII.
    sgui::drawText(app ? app->getDefaultFont() : nullptr, std::wstring(text.begin(), text.end()),
                   sgui::Rect(640, 0, 226, 246), sgui::ALIGN_HCENTER | sgui::ALIGN_TOP);
    // At frame 300 of a target of 1200 this is 0.25, so the bright part ends at 220 + 50 = 270. A
    // target of 0 shows a full bar and avoids the division.
    const float done = target > 0 ? std::min(1.0f, static_cast<float>(frame) / target) : 1.0f;
    sgui::setColor(sgui::Color(1, 1, 1, 0.25f));
    sgui::fillRect(sgui::Rect(420, 220, 250, 252));
    sgui::setColor(sgui::Color(1, 1, 1, 0.9f));
    sgui::fillRect(sgui::Rect(220 + 200 * done, 220, 250, 252));
    sgui::setColor(sgui::Color(1, 1, 1, 1));
}

void GamePanel::sendPause()
{
    // Pauses nothing itself: it posts a message under this client's player index, and without a
    // client nothing happens.
    if (std::shared_ptr<IInputClient> client = getInputClient())
        client->sendMessage(InputMessage::makePause(client->getPlayerIndex()));
}

bool GamePanel::handleEvent(sgui::Event* event)
{
    switch (event->getType()) {
    case sgui::EVENT_ICONIFY:
    case sgui::EVENT_APP_BLUR:
        sendPause();
        return true;
    case sgui::EVENT_KEY_UP: {
        const int key = static_cast<sgui::KeyboardEvent*>(event)->getKey();
        if (key == escapeKey) {
            if (isSeeking())
                cancelSeek();
            else
                sendPause();
            return true;
        }
        // Each jump is tried only for its own key. Outside a replay seekByControl() answers false,
        // so these keys end up unhandled.
        if ((key == leftKey && seekByControl(-ReplaySeek::jumpFrames)) ||
            (key == rightKey && seekByControl(ReplaySeek::jumpFrames)) || (key == homeKey && seekByControl(toStart)))
            return true;
        if (key == returnKey) {
            openChat();
            if (ChatDialog* chat = ChatDialog::instance())
                chat->focusEdit();
            return true;
        }
        return false;
    }
    case sgui::EVENT_MOUSE_MOVE:
        return true;
    case sgui::EVENT_MOUSE_DOWN: {
        // With the margin of 4, y from 15 to 25 counts as a hit, while x must lie within the bar.
        const sgui::Point p = static_cast<sgui::MouseEvent*>(event)->getPosition();
        // A little taller than the bar, to be easy to hit.
        if (!seek_->isReplay() || p.x < barLeft || p.x > barRight || p.y < barTop - 4 || p.y > barBottom + 4)
            return false;
        // A click at x = 350 is halfway along, so in a 3600-frame record it seeks to frame 1800.
        seekTo(static_cast<int>((p.x - barLeft) / (barRight - barLeft) * seek_->getRecordLength()));
        return true;
    }
    case sgui::EVENT_JOY_BUTTON_UP: {
        const Config* config = Services::getConfig();
        // The pad numbers come from the config, so without one no button can be matched.
        if (!config)
            return false;
        const int button = static_cast<sgui::JoyEvent*>(event)->getButton();
        if (button == config->pad(pausePad)) {
            openPause();
            return true;
        }
        return (button == config->pad(backPad) && seekByControl(-ReplaySeek::jumpFrames)) ||
               (button == config->pad(forwardPad) && seekByControl(ReplaySeek::jumpFrames)) ||
               (button == config->pad(startPad) && seekByControl(toStart));
    }
    default:
        return false;
    }
}

} // namespace trenzel
