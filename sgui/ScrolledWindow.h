#pragma once

#include "sgui/Window.h"

namespace sgui {

class ScrollBar;

// A window whose children scroll under a vertical scroll bar on its right edge. Scrolling moves
// the children themselves; they are clipped to the view area left of the bar.
class ScrolledWindow : public Window {
public:
    // Room the vertical bar takes from the view width.
    static constexpr float barRoom = 12;

    ScrolledWindow(Window* parent, Point position, Point size,
                   const std::wstring& text = std::wstring(), int id = 0);

    bool handleEvent(Event* event) override;
    void draw() override;
    // Sets the size without telling anybody and recomputes the view size.
    void setSize(Point size) override;
    // Children other than the bars are clipped to the view area. An unclipped scrolled window
    // (a drop-down list) clips its content to itself only, not to its ancestors.
    Rect clipRect(const Rect& rect, const Window* asking) const override;

    // Never positive: how far the content is scrolled up and left.
    virtual Point getScrollPosition() const;
    virtual Point getViewSize() const;
    virtual Point getContentSize() const;
    virtual ScrollBar* getVerticalBar() const;
    // None: no scrolled window has a horizontal bar.
    virtual ScrollBar* getHorizontalBar() const;
    // The bars' ranges follow the content.
    virtual void setContentSize(Point size);
    // Clamped so the content never scrolls past its end nor before its start; moves every
    // child except the bars by the change.
    virtual void scrollTo(Point position);

protected:
    bool isBarWindow(const Window* window) const;

    Point scrollPosition_;
    Point contentSize_;
    Point viewSize_;
    ScrollBar* horizontalBar_ = nullptr;
    ScrollBar* verticalBar_ = nullptr;
};

} // namespace sgui
