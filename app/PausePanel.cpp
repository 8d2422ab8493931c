/*
 * Turns input on the pause overlay into messages for the current input client instead of closing
 * the overlay on the spot. The constructor enters the panel in screens().pause, where openPause()
 * and closePause() in app/Screens.cpp look for it, and both close() and the destructor take it out
 * again. When the overlay has closed, closed() lifts the pause from the game, if one is still
 * current.
 */
#include "app/PausePanel.h"

#include <stdexcept>

#include "app/Screens.h"
#include "input/CurrentInput.h"
#include "input/IInputClient.h"
#include "input/InputMessage.h"
#include "sgui/Event.h"
#include "sgui/OpenSlot.h"
#include "world/IGame.h"

namespace trenzel {

namespace {

constexpr int escapeKey = 27;

// Registers before the panel exists, so a second one is refused before it is built.
sgui::Window* checkedParent(sgui::Window* parent)
{
    sgui::requireVacant(screens().pause, "PauseDialog::PauseDialog()");
    return parent;
}

void sendToClient(InputMessage (*make)(int))
{
    // The local shared_ptr keeps the client alive until sendMessage() returns, even if handling
    // the message replaces the current client. Without a client nothing is sent.
    if (std::shared_ptr<IInputClient> client = getInputClient())
        client->sendMessage(make(client->getPlayerIndex()));
}

} // namespace

PausePanel::PausePanel(sgui::Window* gameScreen)
    : OverlayPanel(checkedParent(gameScreen), L"resume", openingMilliseconds)
{
    screens().pause = this;
    subscribe(sgui::EVENT_JOY_BUTTON_UP);
    subscribe(sgui::EVENT_BUTTON_CLICK);
    subscribe(sgui::EVENT_KEY_UP);
    subscribe(sgui::EVENT_DIALOG_ANSWER);
}

PausePanel::~PausePanel()
{
    // Covers a panel destroyed without close(), which would otherwise leave a dangling pointer in
    // the registry.
    sgui::leaveSlot(screens().pause, this);
}

void PausePanel::close()
{
    // The slot is vacated before the base class closes, so it does not stay taken until the
    // destructor runs.
    sgui::leaveSlot(screens().pause, this);
    OverlayPanel::close();
}

void PausePanel::firstClicked() { sendToClient(InputMessage::makeResume); }

void PausePanel::exitConfirmed() { sendToClient(InputMessage::makeEnd); }

void PausePanel::closed()
{
    if (IGame* game = getCurrentGame())
        game->setPaused(false);
}

bool PausePanel::handleEvent(sgui::Event* event)
{
    switch (event->getType()) {
    case sgui::EVENT_KEY_UP:
        if (static_cast<sgui::KeyboardEvent*>(event)->getKey() != escapeKey)
            return false;
        sendToClient(InputMessage::makeResume);
        return true;
    case sgui::EVENT_JOY_BUTTON_UP:
        if (static_cast<sgui::JoyEvent*>(event)->getButton() != resumeJoystickButton)
            return false;
        sendToClient(InputMessage::makeResume);
        return true;
    default:
        return handleCommonEvent(event);
    }
}

} // namespace trenzel
