/*
 * Registers itself as the one continue screen and, once the fade-out run by OverlayPanel has
 * ended, unpauses the game and spawns the player again; clicks and dialog answers go through the
 * base class's handler.
 */
#include "app/ContinuePanel.h"

#include <stdexcept>

#include "app/Screens.h"
#include "sgui/Event.h"
#include "world/IGame.h"

namespace trenzel {

namespace {

// Runs before the base constructor, so a refused second panel has not yet paused the music and the
// game.
sgui::Window* checkedParent(sgui::Window* parent)
{
    if (screens().continueScreen)
        throw std::runtime_error("ContinuePanel::ContinuePanel()");
    return parent;
}

} // namespace

ContinuePanel::ContinuePanel(sgui::Window* gameScreen)
    : OverlayPanel(checkedParent(gameScreen), L"continue", openingMilliseconds)
{
    screens().continueScreen = this;
    subscribe(sgui::EVENT_BUTTON_CLICK);
    subscribe(sgui::EVENT_DIALOG_ANSWER);
}

ContinuePanel::~ContinuePanel()
{
    if (screens().continueScreen == this)
        screens().continueScreen = nullptr;
}

void ContinuePanel::close()
{
    if (screens().continueScreen == this)
        screens().continueScreen = nullptr;
    OverlayPanel::close();
}

void ContinuePanel::firstClicked() { startClosing(); }

void ContinuePanel::exitConfirmed() { fadeToTitle(); }

void ContinuePanel::closed()
{
    if (IGame* game = getCurrentGame()) {
        game->setPaused(false);
        game->spawnPlayer(0);
    }
}

bool ContinuePanel::handleEvent(sgui::Event* event) { return handleCommonEvent(event); }

} // namespace trenzel
