/*
 * Shows a hint once the pointer rests on the parent. Each mouse move hides the tip and stops the
 * timer, then restarts it if the pointer is still over the parent, so only a pause lets the timer
 * event arrive that makes the tip visible. draw() fades in from the tick stored at that moment.
 */
#include "sgui/ToolTip.h"

#include "sgui/Clock.h"
#include "sgui/Drawing.h"
#include "sgui/Event.h"
#include "sgui/Font.h"
#include "sgui/TextLayout.h"

#include <algorithm>

namespace sgui {

ToolTip::ToolTip(Window* parent, const std::wstring& text)
    : Window(parent, Point(), Point(), text, 0), timer_(this, false)
{
    visible_ = false;
    unclipped_ = true;
    // Sorts the tip after windows with the default order of 1.
    drawOrder_ = 2;
    if (font_)
        size_ = Point(static_cast<float>(font_->textWidth(text) + 6),
                      static_cast<float>(font_->textHeight(text) + 6));
    subscribe(EVENT_MOUSE_DOWN);
    subscribe(EVENT_MOUSE_UP);
    subscribe(EVENT_MOUSE_MOVE);
    subscribe(EVENT_TIMER);
}

bool ToolTip::handleEvent(Event* event)
{
    switch (event->getType()) {
    case EVENT_MOUSE_DOWN:
    case EVENT_MOUSE_UP:
        setVisible(false);
        return false;
    case EVENT_MOUSE_MOVE: {
        timer_.stop();
        setVisible(false);
        Window* owner = getParent();
        const Point pointer = static_cast<MouseEvent*>(event)->getPosition();
        if (!owner || !owner->hitTest(pointer))
            return false;
        // With the parent at (100, 100), a pointer at (120, 105) is (20, 5) locally and puts the
        // tip at (20, 20).
        setPosition(owner->toLocal(pointer) + Point(0, 15));
        timer_.start(delay);
        return true;
    }
    case EVENT_TIMER:
        // The subscription also brings in other windows' timers.
        if (event->getDestination() != this)
            return false;
        setVisible(true);
        timeShown_ = getTicks();
        return true;
    default:
        return false;
    }
}

void ToolTip::draw()
{
    // After 50 ms t is 50 / 100 = 0.5; from 100 ms on it stays at 1.
    const float t = std::min(1.0f, static_cast<float>(getTicks() - timeShown_) / fadeIn);
    const Rect rect = getRect();
    setColorScaled(getBackgroundColor(), t);
    fillRect(rect);
    setColorScaled(getForegroundColor(), t);
    drawText(getText(), Rect(rect.right + 2, 2, 2, rect.bottom + 2), ALIGN_LEFT | ALIGN_TOP);
    setColorScaled(getBorderColor(), t);
    outlineRect(rect);
    setColor(Color(1, 1, 1, 1));
}

bool ToolTip::followsParentVisibility() const { return false; }

} // namespace sgui
