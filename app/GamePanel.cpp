/*
 * Hosts a running game as a window: update() steps it, draw() renders it, and handleEvent() turns
 * keys, focus loss and a joystick button into pause or chat. game_ is null once the game has been
 * released, so both frame methods check it. close() and the destructor share releaseGame(), and
 * updateChatScreen() follows whenever the registry entry changes.
 */
#include "app/GamePanel.h"

#include <GL/gl.h>

#include <stdexcept>

#include "app/PausePanel.h"
#include "app/Screens.h"
#include "config/Config.h"
#include "input/CurrentInput.h"
#include "input/IInputClient.h"
#include "input/InputMessage.h"
#include "sgui/App.h"
#include "input/ChatDialog.h"
#include "sgui/Event.h"
#include "vesk/MatrixSaver.h"
#include "world/Game.h"
#include "world/Services.h"

namespace trenzel {

namespace {

constexpr int escapeKey = 27;
constexpr int returnKey = 13;
// The "pad6" setting: the joystick's pause button.
constexpr int pausePad = 6;

} // namespace

GamePanel::GamePanel(sgui::Window* parent, Game* game)
    : Panel(parent, sgui::Point(0, 0), parent ? parent->getSize() : sgui::Point(640, 480))
{
    // Thrown before game_ or the registry is touched, so the first game screen stays in place.
    if (screens().game)
        throw std::runtime_error("GamePanel::GamePanel()");
    screens().game = this;
    game_ = game;
    updateChatScreen();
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
    // Does nothing after close(), which has already emptied game_.
    releaseGame();
    if (screens().game == this) {
        screens().game = nullptr;
        updateChatScreen();
    }
}

void GamePanel::close()
{
    releaseGame();
    // Still in the tree: it has not been closed already.
    if (ChatDialog* chat = ChatDialog::instance(); chat && chat->getParent())
        chat->close();
    if (screens().game == this) {
        screens().game = nullptr;
        updateChatScreen();
    }
    Panel::close();
}

void GamePanel::releaseGame()
{
    if (!game_)
        return;
    vesk::Ref<Game> game;
    // Emptying game_ first makes a call that comes back in during finish() return at once, so the
    // record is written once.
    game.swap(game_);
    game->finish();
    game->writeRecord();
    // This reference is let go while the input client still exists.
    game.reset();
    dropInputServerAndClient();
}

void GamePanel::update()
{
    Panel::update();
    // A child (the fade back to the title) may have ended the game just now.
    if (!game_)
        return;
    vesk::ViewportSaver saver;
    setupProjection();
    game_->update();
}

void GamePanel::draw()
{
    if (!game_)
        return;
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    game_->draw();
    // Switched off again so that windows drawn later are not lit or depth-tested.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
}

void GamePanel::sendPause()
{
    // Pausing goes through the input client as a message with its player index; without a client
    // nothing happens.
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
            sendPause();
            return true;
        }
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
    case sgui::EVENT_JOY_BUTTON_UP: {
        // Without a config the button cannot be matched, so the event counts as unhandled.
        const Config* config = Services::getConfig();
        if (!config || static_cast<sgui::JoyEvent*>(event)->getButton() != config->pad(pausePad))
            return false;
        openPause();
        return true;
    }
    default:
        return false;
    }
}

} // namespace trenzel
