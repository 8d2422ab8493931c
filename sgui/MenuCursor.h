#pragma once
// What a dialog asks of the keyboard and joystick cursor that drives the front-most panel's
// controls: which control it holds, and to look at the panel again when controls come or go.
// The application's cursor installs itself; without one the calls do nothing.

namespace sgui {

class Window;

class IMenuCursor {
public:
    virtual ~IMenuCursor() = default;
    virtual Window* getSelected() const = 0;
    // None clears the selection.
    virtual void setSelected(Window* window) = 0;
    // Finds the front-most panel and its controls now.
    virtual void rescan() = 0;
    // The same at the start of the next update.
    virtual void requestRescan() = 0;
};

// Not owned; null removes it.
void setMenuCursor(IMenuCursor* cursor);
IMenuCursor* getMenuCursor();

} // namespace sgui
