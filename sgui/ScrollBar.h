#pragma once

#include "sgui/Window.h"

namespace sgui {

class Button;

// Scroll bar styles.
enum ScrollBarStyle : unsigned {
    SCROLL_HORIZONTAL = 0,
    SCROLL_VERTICAL = 1,
};

// A bar with a decrement button, an increment button and a draggable knob. Its value runs from
// 0 to the range (the parent's content extent along the axis); every setValue tells the parent
// by EVENT_SCROLL how far its content is to be scrolled: value x (range - extent) / range, where
// the extent is the parent's size along the axis.
class ScrollBar : public Window {
public:
    ScrollBar(Window* parent, unsigned style, float length);

    bool handleEvent(Event* event) override;
    void draw() override;

    // Along the right edge (vertical) or the bottom edge (horizontal) of the window, leaving
    // the corner free.
    virtual void fitTo(const Window* window);
    virtual float getValue() const;
    virtual float getThickness() const;
    virtual float getStep() const;
    virtual float getRange() const;
    virtual void setLength(float length);
    virtual void setThickness(float thickness);
    // Clamped to 0 ... range; posts EVENT_SCROLL even when the value stays.
    virtual void setValue(float value);
    virtual void setStep(float step);
    // Keeps the value as far as the new range allows.
    virtual void setRange(float range);

    bool isVertical() const { return orientation_ == 1; }
    bool isDragging() const { return dragging_; }
    float getKnobLength() const { return knobLength_; }
    const Rect& getKnobRect() const { return knobRect_; }
    Button* getDecrementButton() const { return decrement_; }
    Button* getIncrementButton() const { return increment_; }

private:
    float along(Point p) const { return isVertical() ? p.y : p.x; }
    // The parent's size along the axis.
    float parentExtent() const;
    void placeButtons(float length);
    void layoutKnob();
    // Where the knob's start can go: thickness ... length - thickness - knob length.
    float knobStart() const;
    float knobEnd() const;

    int orientation_; // 0 horizontal, 1 vertical
    bool dragging_ = false;
    float thickness_ = 12;
    float step_ = 10;
    float value_ = 0;
    float range_ = 0;
    float knobLength_ = 10;
    Button* decrement_ = nullptr;
    Button* increment_ = nullptr;
    Rect knobRect_;
};

} // namespace sgui
