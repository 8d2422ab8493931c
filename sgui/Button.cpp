/*
 * Drives a two-state push button from mouse events. A press inside calls press, a later release
 * inside calls click, and moving off in between drops the state back to 0 so that the release does
 * nothing. Both methods set the state themselves and post to the parent, so code may also call
 * them directly.
 */
#include "sgui/Button.h"

#include "sgui/Drawing.h"
#include "sgui/Event.h"
#include "sgui/Font.h"

namespace sgui {

Button::Button(Window* parent, Point position, Point size, const std::wstring& caption, int id)
    : Window(parent, position, size, caption, id)
{
    // Adds one unit of margin per side: a caption 40 wide with a line height of 14 gives 42 x 16.
    if (size == Point() && font_)
        size_ = Point(static_cast<float>(font_->textWidth(caption) + 2), font_->getLineHeight() + 2);
    subscribe(EVENT_MOUSE_UP);
    subscribe(EVENT_MOUSE_DOWN);
    subscribe(EVENT_MOUSE_MOVE);
}

bool Button::handleEvent(Event* event)
{
    if (!isVisible())
        return false;
    switch (event->getType()) {
    case EVENT_MOUSE_DOWN:
    case EVENT_MOUSE_UP: {
        const auto* mouse = static_cast<MouseEvent*>(event);
        // The button mask must equal MOUSE_LEFT exactly, so left together with another button is
        // ignored.
        if (event->getPanelHandled() != 0 || mouse->getButtons() != MOUSE_LEFT ||
            !hitTest(mouse->getPosition()))
            return false;
        if (event->getType() == EVENT_MOUSE_DOWN && state_ == 0) {
            press();
            return true;
        }
        if (event->getType() == EVENT_MOUSE_UP && state_ == 1) {
            click();
            return true;
        }
        return false;
    }
    case EVENT_MOUSE_MOVE:
        // Leaving a pressed button lets it go without a click.
        if (state_ == 1 && !hitTest(static_cast<MouseEvent*>(event)->getPosition()))
            state_ = 0;
        // Answers false even after letting go, so the motion is not counted as handled.
        return false;
    default:
        return false;
    }
}

void Button::draw()
{
    // Any state other than 0 or 1, which setState accepts, draws no fill.
    if (state_ == 0) {
        setColor(getBackgroundColor());
        fillRect(getRect());
    } else if (state_ == 1) {
        setColor(Color(1, 1, 1, 0.5f));
        fillRect(getRect());
    }
    setColor(getForegroundColor());
    drawText(getText(), getRect(), ALIGN_CENTER);
    setColor(getBorderColor());
    outlineRect(getRect());
    setColor(Color(1, 1, 1, 1));
}

void Button::click()
{
    state_ = 0;
    post(new Event(EVENT_BUTTON_CLICK, this, getParent()));
}

void Button::press()
{
    state_ = 1;
    post(new Event(EVENT_BUTTON_PRESS, this, getParent()));
}

int Button::getState() const { return state_; }
void Button::setState(int state) { state_ = state; }

} // namespace sgui
