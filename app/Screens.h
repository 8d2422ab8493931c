#pragma once
// The full-screen panels, the fades and the dialogs, each at most once, and the functions through
// which the rest of the program opens them. Main thread only.
//
// Every change between the title, a game and the end of the program goes through a fade window;
// while one exists the fade functions do nothing, so fades never overlap.

#include <functional>
#include <string>

#include "vesk/Object.h"

namespace sgui {
class Window;
}

namespace trenzel {

class ContinuePanel;
class FadeoutWindow;
class Game;
class GamePanel;
class PausePanel;
class TitlePanel;
struct GameSettings;

// The dialogs that float over the title or the game screen. Each is made by its own part of the
// program through an opener (below). The chat dialog keeps its own entry (input/ChatDialog.h).
enum class DialogSlot { Start, Record, Config, Count };

// Who is open now. The panels enter and leave themselves; the dialogs are entered by
// openDialog() and leave when they are closed or destroyed.
struct ScreenRegistry {
    TitlePanel* title = nullptr;
    GamePanel* game = nullptr;
    PausePanel* pause = nullptr;
    ContinuePanel* continueScreen = nullptr;
    FadeoutWindow* fade = nullptr;
};
ScreenRegistry& screens();

// Makes a dialog as a child of `parent` and answers it (null: nothing opened).
using DialogOpener = std::function<sgui::Window*(sgui::Window* parent)>;
// Installed by the part of the program that owns the dialog; an empty opener opens nothing.
void setDialogOpener(DialogSlot slot, DialogOpener opener);
// The open dialog of that kind, or null. A dialog counts as open while it hangs in the window
// tree: one that was closed is gone at once, before the toolkit deletes it.
sgui::Window* getDialog(DialogSlot slot);
// Opens the dialog on `parent` unless it is open; answers the open one.
sgui::Window* openDialog(DialogSlot slot, sgui::Window* parent);
// Closes the dialog when it is open.
void closeDialog(DialogSlot slot);
// A dialog the toolkit has deleted leaves the registry; the application forwards every
// EVENT_DESTROY here, since the pointer must never be compared with a later window.
void forgetDialog(const sgui::Window* window);

// Opens the title screen on the root view unless one exists.
void openTitle(sgui::Window* root);
// Opens the game screen holding the game unless one exists.
void openGame(sgui::Window* root, Game* game);
// Over the title screen, fades into a game with these settings, unless a fade or a game screen
// exists.
void startGame(const GameSettings& settings);
// Over the game screen, fades back to the title, unless a fade or a title screen exists.
void fadeToTitle();
// Fades out and quits the application, unless a fade exists.
void fadeToExit();
// The chat lives on the title screen or, when there is none, the game screen: the panels call
// this whenever they come or go, and an open chat dialog moves along.
void updateChatScreen();
// Writes the message to the standard error stream as it is, then shows it in a message dialog
// "exception caught" in the middle of the root view. Returns at once.
void showErrorDialog(const std::string& message);
// The "pause" message: opens the pause screen over the game screen unless a pause or continue
// screen is open.
void openPause();
// The "resume" message: the open pause or continue screen starts closing.
void closePause();

// What the fade into a game does with a replay path: fills the settings from the file and makes
// a replay client current, or throws std::runtime_error with the reason. Installed by the
// replay records; without one a replay path is an error.
using ReplayLoader = std::function<void(GameSettings& settings)>;
void setReplayLoader(ReplayLoader loader);
const ReplayLoader& getReplayLoader();

// Installs the screens as the input clients' screen control (null removes it).
void installScreenControl(bool on);

} // namespace trenzel
