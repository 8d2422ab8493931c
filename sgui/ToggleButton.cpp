/*
 * Turns a left press and the release that follows it on the button into one change of state. The
 * press only sets armed_; the release uses it up and calls toggle(), which flips state_ and posts
 * the matching event to the parent. Moving off the button in between clears armed_, so coming back
 * and releasing does nothing.
 */
#include "sgui/ToggleButton.h"

#include "sgui/Event.h"

namespace sgui {

ToggleButton::ToggleButton(Window* parent, Point position, Point size, const std::wstring& caption,
                           int id)
    : Button(parent, position, size, caption, id) {}

bool ToggleButton::handleEvent(Event* event)
{
    if (!isVisible())
        return false;
    switch (event->getType()) {
    case EVENT_MOUSE_DOWN:
    case EVENT_MOUSE_UP: {
        const auto* mouse = static_cast<MouseEvent*>(event);
        // The buttons must equal MOUSE_LEFT exactly: left with middle held is refused too.
        if (event->getPanelHandled() != 0 || mouse->getButtons() != MOUSE_LEFT ||
            !hitTest(mouse->getPosition()))
            return false;
        if (event->getType() == EVENT_MOUSE_DOWN) {
            armed_ = true;
            return true;
        }
        if (!armed_)
            return false;
        armed_ = false;
        toggle();
        return true;
    }
    case EVENT_MOUSE_MOVE:
        if (armed_ && !hitTest(static_cast<MouseEvent*>(event)->getPosition()))
            armed_ = false;
        return false;
    default:
        return false;
    }
}

void ToggleButton::toggle()
{
    if (state_ == 1) {
        state_ = 0;
        post(new Event(EVENT_BUTTON_CLICK, this, getParent()));
    } else {
        state_ = 1;
        post(new Event(EVENT_BUTTON_PRESS, this, getParent()));
    }
}

} // namespace sgui
