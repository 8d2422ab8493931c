/*
 * Implements a panel that the mouse can drag and resize. A press chooses between the two and
 * records it in moving_ and resizeEdges_, each motion applies its delta, and a release clears
 * both. Title buttons are child windows whose clicks come back as events and are told apart by
 * source. Size changes go through setSize, which keeps those buttons in place.
 */
#include "sgui/Dialog.h"

#include "sgui/App.h"
#include "sgui/Button.h"
#include "sgui/Drawing.h"
#include "sgui/Event.h"
#include "sgui/TextLayout.h"
#include "sgui/View.h"

#include <algorithm>

namespace sgui {

namespace {

Window* parentOrView(Window* parent)
{
    if (parent)
        return parent;
    App* app = App::instance();
    return app ? app->getView() : nullptr;
}

// The minimum wins when the limits cross, as with a parent narrower than 120: limit(110, 120, 100)
// gives 120.
float limit(float value, float minimum, float maximum)
{
    return std::max(minimum, std::min(maximum, value));
}

} // namespace

Dialog::Dialog(Window* parent, Point position, Point size, const std::wstring& caption, int id,
               unsigned style)
    : Panel(parentOrView(parent), position, size, caption, id), movable_((style & DIALOG_MOVABLE) != 0)
{
    // With neither a parent nor a root view, the dialog's initial size becomes its maximum.
    const Point maximum = getParent() ? getParent()->getSize() : size;
    maxWidth_ = maximum.x;
    maxHeight_ = maximum.y;
    subscribe(EVENT_MOUSE_DOWN);
    subscribe(EVENT_MOUSE_UP);
    subscribe(EVENT_MOUSE_MOVE);
    subscribe(EVENT_BUTTON_CLICK);

    float x = size.x - 20;
    // Fills the bar from the right and leaves no gap for a missing button: at width 200 the first
    // one made sits at x 180, the next at 160.
    auto titleButton = [&](unsigned bit) -> Button* {
        if ((style & bit) == 0)
            return nullptr;
        Button* button = new Button(this, Point(x, 4), Point(16, 16), std::wstring());
        x -= 20;
        return button;
    };
    closeButton_ = titleButton(DIALOG_CLOSE_BUTTON);
    maximiseButton_ = titleButton(DIALOG_MAXIMISE_BUTTON);
    shrinkButton_ = titleButton(DIALOG_SHRINK_BUTTON);
}

bool Dialog::handleEvent(Event* event)
{
    switch (event->getType()) {
    case EVENT_MOUSE_DOWN:
    case EVENT_MOUSE_UP:
    case EVENT_MOUSE_MOVE: {
        // A panel in front of this one took it already.
        if (!isVisible() || event->getPanelHandled() != 0)
            return false;
        const auto& mouse = *static_cast<MouseEvent*>(event);
        if (event->getType() == EVENT_MOUSE_DOWN)
            return handlePress(mouse);
        if (event->getType() == EVENT_MOUSE_UP) {
            moving_ = false;
            resizeEdges_ = 0;
        } else {
            handleMotion(mouse);
        }
        // Tested last, so a drag goes on or ends with the pointer outside too. Answering true
        // counts as handled by a panel, which keeps dialogs behind from reacting.
        return hitTest(mouse.getPosition());
    }
    case EVENT_BUTTON_CLICK: {
        Window* source = event->getSource();
        if (!source)
            return false;
        if (source == closeButton_)
            closeClicked();
        else if (source == maximiseButton_)
            maximise();
        else if (source == shrinkButton_)
            shrink();
        else
            return false;
        return true;
    }
    default:
        return false;
    }
}

bool Dialog::handlePress(const MouseEvent& mouse)
{
    if (!hitTest(mouse.getPosition()))
        return false;
    // Any button raises the dialog, but only the left one starts a drag.
    raise();
    if ((mouse.getButtons() & MOUSE_LEFT) == 0)
        return true;
    const Point local = toLocal(mouse.getPosition());
    if (local.y < titleHeight) {
        // A control in the title bar (a title button) that took the press keeps it.
        if (movable_ && mouse.getHandled() == 0)
            moving_ = true;
        return true;
    }
    // In a 200 x 100 dialog a press at local (3, 97) gives EDGE_LEFT | EDGE_BOTTOM, a corner drag.
    // Left and right exclude each other.
    resizeEdges_ = 0;
    if (local.x < edgeGrip)
        resizeEdges_ = EDGE_LEFT;
    else if (local.x >= getSize().x - edgeGrip)
        resizeEdges_ = EDGE_RIGHT;
    if (local.y >= getSize().y - edgeGrip)
        resizeEdges_ |= EDGE_BOTTOM;
    return true;
}

void Dialog::handleMotion(const MouseEvent& mouse)
{
    const Point delta = mouse.getMotion();
    if (moving_)
        move(delta);
    if (resizeEdges_ == 0)
        return;
    Point position = getPosition();
    Point size = getSize();
    if (resizeEdges_ & EDGE_LEFT) {
        // The right edge stays where it is, also when the width reaches a limit.
        const float width = limit(size.x - delta.x, minWidth_, maxWidth_);
        position.x += size.x - width;
        size.x = width;
    }
    if (resizeEdges_ & EDGE_RIGHT)
        size.x += delta.x;
    if (resizeEdges_ & EDGE_BOTTOM)
        size.y += delta.y;
    // Limits the right and bottom drags; a width from the left edge is already in range and does
    // not change.
    size.x = limit(size.x, minWidth_, maxWidth_);
    size.y = limit(size.y, minHeight_, maxHeight_);
    if (position != getPosition())
        setPosition(position);
    setSize(size);
}

void Dialog::draw()
{
    const Rect rect = getRect();
    setColor(getBackgroundColor());
    fillRect(rect);
    setColor(getBorderColor());
    outlineRect(rect);
    drawLine(Point(0, titleHeight), Point(rect.right, titleHeight));
    setColor(getForegroundColor());
    drawText(getText(), Rect(rect.right, 4, 0, titleHeight), ALIGN_LEFT | ALIGN_VCENTER);
    setColor(Color(1, 1, 1, 1));
}

void Dialog::setSize(Point size)
{
    // Needs the old width, so it comes before Panel::setSize. Growing from 200 to 260 moves each
    // button by 60.
    const Point shift(size.x - getSize().x, 0);
    for (Button* button : {closeButton_, maximiseButton_, shrinkButton_})
        if (button)
            button->move(shift);
    Panel::setSize(size);
}

void Dialog::close()
{
    // Posted before the base class closes the window, so this event is queued ahead of any that
    // closing posts.
    post(new Event(EVENT_DIALOG_CLOSED, this, getParent()));
    Panel::close();
}

void Dialog::setWidthLimits(float minimum, float maximum)
{
    // Only stored: the current width stays until the next resize, maximise or shrink.
    minWidth_ = minimum;
    maxWidth_ = maximum;
}

void Dialog::setHeightLimits(float minimum, float maximum)
{
    minHeight_ = minimum;
    maxHeight_ = maximum;
}

void Dialog::closeClicked() { close(); }

void Dialog::maximise()
{
    // This maximum does not follow later changes of the parent's size. The size before is not
    // remembered.
    setSize(Point(maxWidth_, maxHeight_));
    setPosition(Point());
}

// At the default minimum of 120 x 25 little more than the title bar remains.
void Dialog::shrink() { setSize(Point(minWidth_, minHeight_)); }

} // namespace sgui
