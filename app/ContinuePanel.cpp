/*
 * Supplies the outcomes of the continue screen, while OverlayPanel runs the darkening and the
 * buttons and calls back into firstClicked(), exitConfirmed() and closed().
 */
#include "app/ContinuePanel.h"

#include <stdexcept>

#include "app/Screens.h"
#include "sgui/Event.h"
#include "sgui/OpenSlot.h"
#include "world/IGame.h"

namespace trenzel {

namespace {

sgui::Window* checkedParent(sgui::Window* parent)
{
    // Runs while the base's arguments are evaluated, so a second screen is refused before
    // OverlayPanel pauses the game and the music.
    sgui::requireVacant(screens().continueScreen, "ContinuePanel::ContinuePanel()");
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
    sgui::leaveSlot(screens().continueScreen, this);
}

void ContinuePanel::close()
{
    sgui::leaveSlot(screens().continueScreen, this);
    OverlayPanel::close();
}

// Only starts the closing; the game stays paused until OverlayPanel calls closed() at its end.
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
