/*
 * Keeps track of which screens and dialogs are open and decides whether another may be opened.
 * Screens are found through the pointers in screens(), and the open and fade functions test those
 * pointers before creating a window. Dialogs go through a table indexed by DialogSlot, holding an
 * opener and the window it last made; getDialog() checks that window against the live tree before
 * anyone uses it. The input clients reach the same functions through the Control object.
 */
#include "app/Screens.h"

#include <array>
#include <iostream>
#include <stdexcept>

#include "app/ContinuePanel.h"
#include "app/FadeoutWindow.h"
#include "app/GamePanel.h"
#include "app/PausePanel.h"
#include "app/TitlePanel.h"
#include "input/ChatDialog.h"
#include "input/ScreenControl.h"
#include "sgui/App.h"
#include "sgui/MessageDialog.h"
#include "sgui/View.h"
#include "world/IGame.h"
#include "world/Game.h"

namespace trenzel {

namespace {

constexpr std::size_t slotCount = static_cast<std::size_t>(DialogSlot::Count);

// The window pointer does not own the dialog, and it may be stale until getDialog() has checked
// it.
struct DialogEntry {
    DialogOpener opener;
    sgui::Window* window = nullptr;
};

std::array<DialogEntry, slotCount>& dialogs()
{
    // Built on first call, so openers can be installed during static initialisation of another
    // source file.
    static std::array<DialogEntry, slotCount> entries;
    return entries;
}

DialogEntry& entry(DialogSlot slot) { return dialogs()[static_cast<std::size_t>(slot)]; }

ReplayLoader& replayLoader()
{
    static ReplayLoader loader;
    return loader;
}

sgui::Window* rootView()
{
    sgui::App* app = sgui::App::instance();
    return app ? app->getView() : nullptr;
}

// The text as the toolkit shows it. Messages are UTF-8 (the Japanese ones included); a byte that
// starts no valid sequence stands for itself.
std::wstring widen(const std::string& text)
{
    std::wstring out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length, 0 meaning it cannot start one. For C3 A9, C3 >>
        // 5 is 6, so the length is 2 and the code starts as 3; the loop then makes 3 << 6 | 0x29 =
        // 0xE9.
        const int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // A sequence cut off by the end of the text is rejected here, before the loop would read
        // past it.
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        unsigned long code = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; valid && k < length; ++k) {
            const unsigned char f = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = (f & 0xC0) == 0x80;
            code = code << 6 | (f & 0x3F);
        }
        // Only one byte is consumed, so the bytes after a broken lead byte are decoded afresh.
        if (!valid) {
            out.push_back(static_cast<wchar_t>(c));
            ++i;
            continue;
        }
        out.push_back(static_cast<wchar_t>(code));
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// Compares addresses only: the window may be gone.
bool inTree(const sgui::Window* root, const sgui::Window* window)
{
    if (root == window)
        return true;
    for (const sgui::Window* child : root->getChildren())
        if (inTree(child, window))
            return true;
    return false;
}

class Control : public IScreenControl {
public:
    // The trenzel:: qualifier is needed: a plain openPause() would find this member and recurse
    // without end.
    void openPause() override { trenzel::openPause(); }
    void closePause() override { trenzel::closePause(); }
    void fadeToTitle() override { trenzel::fadeToTitle(); }
    void startGame(const GameSettings& settings) override { trenzel::startGame(settings); }
    int gameFrame() override { return currentGameFrame(); }
    bool gamePaused() override { return isCurrentGamePaused(); }
};

Control control;

} // namespace

ScreenRegistry& screens()
{
    static ScreenRegistry registry;
    return registry;
}

void setDialogOpener(DialogSlot slot, DialogOpener opener) { entry(slot).opener = std::move(opener); }

sgui::Window* getDialog(DialogSlot slot)
{
    DialogEntry& e = entry(slot);
    sgui::Window* root = rootView();
    // Only the address is looked up, so a window already deleted is dropped without being touched.
    // With no root view, no dialog counts as open.
    if (e.window && !(root && inTree(root, e.window)))
        e.window = nullptr;
    return e.window;
}

sgui::Window* openDialog(DialogSlot slot, sgui::Window* parent)
{
    if (sgui::Window* open = getDialog(slot))
        return open;
    DialogEntry& e = entry(slot);
    if (!e.opener)
        return nullptr;
    // An opener that answers null leaves the slot empty, so the next call tries again.
    e.window = e.opener(parent);
    return e.window;
}

void closeDialog(DialogSlot slot)
{
    if (sgui::Window* open = getDialog(slot)) {
        // Cleared before close(), so code that runs during the closing already finds the slot
        // free.
        entry(slot).window = nullptr;
        open->close();
    }
}

void forgetDialog(const sgui::Window* window)
{
    for (DialogEntry& e : dialogs())
        if (e.window == window)
            e.window = nullptr;
}

void openTitle(sgui::Window* root)
{
    if (!screens().title)
        new TitlePanel(root);
}

void openGame(sgui::Window* root, Game* game)
{
    if (!screens().game)
        new GamePanel(root, game);
}

void startGame(const GameSettings& settings)
{
    ScreenRegistry& r = screens();
    // The title must exist because it is the parent of the fade window.
    if (!r.fade && !r.game && r.title)
        new FadeToGameWindow(r.title, settings);
}

void fadeToTitle()
{
    ScreenRegistry& r = screens();
    if (!r.fade && !r.title && r.game)
        new FadeToTitleWindow(r.game);
}

void fadeToExit()
{
    ScreenRegistry& r = screens();
    if (r.fade)
        return;
    // Without a title screen the fade hangs on the root view; without that either, nothing
    // happens.
    sgui::Window* over = r.title ? static_cast<sgui::Window*>(r.title) : rootView();
    if (over)
        new FadeToExitPanel(over);
}

void updateChatScreen()
{
    ScreenRegistry& r = screens();
    setChatScreen(r.title ? static_cast<sgui::Window*>(r.title) : r.game);
}

void showErrorDialog(const std::string& message)
{
    // Written first, so the message is not lost when there is no application or view to show it.
    std::cerr << message;
    sgui::Window* root = rootView();
    if (!root)
        return;
    new sgui::MessageDialog(root, sgui::Point(120, 90), sgui::Point(400, 300), L"exception caught",
                            widen(message));
}

void openPause()
{
    ScreenRegistry& r = screens();
    if (r.game && !r.pause && !r.continueScreen)
        new PausePanel(r.game);
}

void closePause()
{
    ScreenRegistry& r = screens();
    // The pause screen is tried first; a continue screen gets the request only when there is none.
    if (r.pause)
        r.pause->startClosing();
    else if (r.continueScreen)
        r.continueScreen->startClosing();
}

void setReplayLoader(ReplayLoader loader) { replayLoader() = std::move(loader); }

const ReplayLoader& getReplayLoader() { return replayLoader(); }

void installScreenControl(bool on) { setScreenControl(on ? &control : nullptr); }

} // namespace trenzel
