#pragma once

#include "sgui/Panel.h"

namespace sgui {

class Button;
class MouseEvent;

// Dialog style bits; bit 1 is accepted and means nothing.
enum DialogStyle : unsigned {
    DIALOG_MOVABLE = 1,
    DIALOG_CLOSE_BUTTON = 4,
    DIALOG_MAXIMISE_BUTTON = 8,
    DIALOG_SHRINK_BUTTON = 16,
};

// A panel with a 24-unit title bar: moved by dragging the title bar (when movable), resized by
// dragging its left, right or bottom edge within its size limits, optionally with close,
// maximise and shrink buttons in the title bar.
class Dialog : public Panel {
public:
    static constexpr float titleHeight = 24;
    static constexpr float edgeGrip = 5;

    // Without a parent the dialog goes to the root view. The maximum size is the parent's size
    // at construction; the minimum is 120 x 25.
    Dialog(Window* parent, Point position, Point size, const std::wstring& caption, int id,
           unsigned style);

    bool handleEvent(Event* event) override;
    void draw() override;
    // Keeps the title-bar buttons at their distance from the right edge.
    void setSize(Point size) override;
    // Posts EVENT_DIALOG_CLOSED to the parent, then closes like any window.
    void close() override;

    virtual void setWidthLimits(float minimum, float maximum);
    virtual void setHeightLimits(float minimum, float maximum);
    virtual void closeClicked();
    // Size := the maximum, position (0, 0).
    virtual void maximise();
    // Size := the minimum.
    virtual void shrink();

    Button* getCloseButton() const { return closeButton_; }
    Button* getMaximiseButton() const { return maximiseButton_; }
    Button* getShrinkButton() const { return shrinkButton_; }
    bool isMovable() const { return movable_; }
    bool isMoving() const { return moving_; }
    unsigned getResizeEdges() const { return resizeEdges_; }
    float getMinimumWidth() const { return minWidth_; }
    float getMaximumWidth() const { return maxWidth_; }
    float getMinimumHeight() const { return minHeight_; }
    float getMaximumHeight() const { return maxHeight_; }

    // Resize edge flags.
    static constexpr unsigned EDGE_LEFT = 1;
    static constexpr unsigned EDGE_RIGHT = 2;
    static constexpr unsigned EDGE_BOTTOM = 4;

private:
    bool handlePress(const MouseEvent& event);
    void handleMotion(const MouseEvent& event);

    Button* closeButton_ = nullptr;
    Button* maximiseButton_ = nullptr;
    Button* shrinkButton_ = nullptr;
    bool movable_;
    bool moving_ = false;
    unsigned resizeEdges_ = 0;
    float minWidth_ = 120;
    float maxWidth_;
    float minHeight_ = 25;
    float maxHeight_;
};

} // namespace sgui
