/*
 * Opens each screen over the registered game panel, and nothing when there is none.
 */
#include "app/WindowedGameHooks.h"

#include "app/ContinuePanel.h"
#include "app/EndingWindow.h"
#include "app/GamePanel.h"
#include "app/Screens.h"

namespace trenzel {

void WindowedGameHooks::openContinueScreen(Game&)
{
    ScreenRegistry& r = screens();
    // A repeated request is ignored while a continue screen is registered.
    if (r.game && !r.continueScreen)
        new ContinuePanel(r.game);
}

void WindowedGameHooks::openEnding(Game&)
{
    if (GamePanel* screen = screens().game)
        new EndingWindow(screen);
}

} // namespace trenzel
