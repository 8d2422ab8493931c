/*
 * Keeps a value between 0 and the range and shows it as a knob between two buttons. Button clicks
 * and knob drags all end in setValue, which clamps the value, places the knob again and posts the
 * resulting content offset to the parent. The knob's size and that offset both depend on the
 * parent's current size, which is read anew each time.
 */
#include "sgui/ScrollBar.h"

#include "sgui/Button.h"
#include "sgui/Drawing.h"
#include "sgui/ScrollEvent.h"

#include <algorithm>

namespace sgui {

ScrollBar::ScrollBar(Window* parent, unsigned style, float length)
    : Window(parent, Point(), Point()), orientation_((style & SCROLL_VERTICAL) ? 1 : 0)
{
    subscribe(EVENT_MOUSE_DOWN);
    subscribe(EVENT_MOUSE_UP);
    subscribe(EVENT_MOUSE_MOVE);
    subscribe(EVENT_BUTTON_CLICK);
    decrement_ = new Button(this, Point(), Point(thickness_, thickness_), std::wstring());
    increment_ = new Button(this, Point(), Point(thickness_, thickness_), std::wstring());
    // The buttons exist by now, as setLength at the end places them through their pointers.
    setRange(100);
    setValue(0);
    layoutKnob();
    setLength(length);
}

bool ScrollBar::handleEvent(Event* event)
{
    if (!isVisible())
        return false;
    switch (event->getType()) {
    case EVENT_BUTTON_CLICK:
        if (event->getSource() == decrement_) {
            setValue(value_ - step_);
            return true;
        }
        if (event->getSource() == increment_) {
            setValue(value_ + step_);
            return true;
        }
        return false;
    case EVENT_MOUSE_DOWN: {
        const auto* mouse = static_cast<MouseEvent*>(event);
        // Only a press that nobody took and that lands on the knob starts a drag; the knob's
        // rectangle is in local coordinates, hence toLocal.
        if (!mouse->isTaken() && knobRect_.contains(toLocal(mouse->getPosition()))) {
            dragging_ = true;
            return true;
        }
        return false;
    }
    case EVENT_MOUSE_UP:
        // Ends the drag wherever the pointer is, and leaves the release to others as well.
        dragging_ = false;
        return false;
    case EVENT_MOUSE_MOVE: {
        const float travel = knobEnd() - knobStart();
        const float motion = along(static_cast<MouseEvent*>(event)->getMotion());
        // Scales pointer motion from knob travel to value: with a range of 448 and a travel of
        // 100, moving by 10 adds 44.8. A knob that fills its track has no travel, and the test
        // avoids dividing by it.
        if (dragging_ && travel > 0)
            setValue(value_ + range_ * motion / travel);
        return false;
    }
    default:
        return false;
    }
}

void ScrollBar::draw()
{
    setColor(Color(1, 1, 1, 0.5f));
    fillRect(knobRect_);
    setColor(getBorderColor());
    outlineRect(getRect());
    setColor(Color(1, 1, 1, 1));
}

float ScrollBar::parentExtent() const
{
    const Window* parent = getParent();
    return parent ? along(parent->getSize()) : 0;
}

void ScrollBar::placeButtons(float length)
{
    decrement_->setPosition(Point());
    increment_->setPosition(isVertical() ? Point(0, length - thickness_)
                                         : Point(length - thickness_, 0));
}

void ScrollBar::fitTo(const Window* window)
{
    const Point size = window->getSize();
    if (isVertical()) {
        setPosition(Point(size.x - thickness_, 0));
        setSize(Point(thickness_, size.y - thickness_));
    } else {
        setPosition(Point(0, size.y - thickness_));
        setSize(Point(size.x - thickness_, thickness_));
    }
    // Button places and the knob derive from the length, so they are recomputed once the new size
    // is set.
    placeButtons(along(getSize()));
    layoutKnob();
}

void ScrollBar::setLength(float length)
{
    setSize(isVertical() ? Point(thickness_, length) : Point(length, thickness_));
    placeButtons(length);
    layoutKnob();
}

void ScrollBar::setThickness(float thickness)
{
    thickness_ = thickness;
    decrement_->setSize(Point(thickness, thickness));
    increment_->setSize(Point(thickness, thickness));
    // Keeps the length, but setLength also applies the new thickness to the bar's other dimension.
    setLength(along(getSize()));
}

float ScrollBar::knobStart() const { return thickness_; }
float ScrollBar::knobEnd() const { return along(getSize()) - thickness_ - knobLength_; }

// The knob takes the share of the track that the parent shows of the range. With length 224,
// thickness 12, a parent extent of 224 and range 448, the track is 200 and the knob 100; value 224
// puts it at 12 + 0.5 * 100 = 62.
void ScrollBar::layoutKnob()
{
    const float track = along(getSize()) - 2 * thickness_;
    // A range of 0 has nothing to scroll: a full-length knob at the start.
    const float fraction = range_ > 0 ? std::min(1.0f, parentExtent() / range_) : 1.0f;
    // Set before knobEnd() is called below, which subtracts it. The minimum of 10 keeps the knob
    // large enough to grab for long content.
    knobLength_ = std::max(10.0f, track * fraction);
    const float start = knobStart();
    const float position = range_ > 0 ? start + value_ / range_ * (knobEnd() - start) : start;
    // Rect takes right before left, then top and bottom.
    if (isVertical())
        knobRect_ = Rect(thickness_, 0, position, position + knobLength_);
    else
        knobRect_ = Rect(position + knobLength_, position, 0, thickness_);
}

void ScrollBar::setValue(float value)
{
    const float old = value_;
    value_ = value;
    if (value_ > range_)
        value_ = range_;
    // Also catches NaN.
    if (!(value_ > 0))
        value_ = 0;
    layoutKnob();
    // Maps the full range to the part of the content that does not fit: extent 224 in range 448
    // gives 0.5, so the highest value 448 scrolls by 224. Content shorter than the parent would
    // give a negative ratio, which becomes 0.
    float ratio = range_ > 0 ? (range_ - parentExtent()) / range_ : 0;
    if (!(ratio > 0))
        ratio = 0;
    post(new ScrollEvent(this, getParent(), value_ * ratio, (value_ - old) * ratio));
}

void ScrollBar::setRange(float range)
{
    // Passing through 0 posts the way back at the old range's ratio and the way out at the new
    // one. A value of 300 under a new range of 200 ends at 200.
    const float kept = value_;
    setValue(0);
    range_ = range;
    setValue(kept);
}

void ScrollBar::setStep(float step) { step_ = step; }
float ScrollBar::getValue() const { return value_; }
float ScrollBar::getThickness() const { return thickness_; }
float ScrollBar::getStep() const { return step_; }
float ScrollBar::getRange() const { return range_; }

} // namespace sgui
