/*
 * Scrolls by moving child windows. A bar posts EVENT_SCROLL to this window, handleEvent turns its
 * offset into a position, and scrollTo clamps that and shifts the children by the difference.
 * Setting the content size feeds the bars' ranges, which posts such events in turn, so a changed
 * content size also brings the scroll position back within bounds. Clipping hides what has moved
 * out of the view area.
 */
#include "sgui/ScrolledWindow.h"

#include "sgui/Drawing.h"
#include "sgui/ScrollBar.h"
#include "sgui/ScrollEvent.h"

#include <vector>

namespace sgui {

ScrolledWindow::ScrolledWindow(Window* parent, Point position, Point size, const std::wstring& text,
                               int id)
    : Window(parent, position, size, text, id)
{
    verticalBar_ = new ScrollBar(this, SCROLL_VERTICAL, 0);
    verticalBar_->setPosition(Point(size.x - verticalBar_->getThickness(), 0));
    verticalBar_->setLength(size.y);
    // Repeated now that the bar exists, so that the view size leaves room for it. The qualified
    // name shows that no subclass override runs during construction.
    ScrolledWindow::setSize(size);
    subscribe(EVENT_SCROLL);
}

bool ScrolledWindow::handleEvent(Event* event)
{
    if (!isVisible() || event->getType() != EVENT_SCROLL)
        return false;
    const auto* scroll = static_cast<ScrollEvent*>(event);
    if (event->getSource() == verticalBar_ && verticalBar_) {
        // The bar reports a positive distance, while scroll positions run from 0 downwards, hence
        // the sign.
        scrollTo(Point(0, -scroll->getOffset()));
        return true;
    }
    if (event->getSource() == horizontalBar_ && horizontalBar_) {
        scrollTo(Point(-scroll->getOffset(), 0));
        return true;
    }
    return false;
}

void ScrolledWindow::draw()
{
    setColor(getBackgroundColor());
    fillRect(getRect());
    setColor(getBorderColor());
    outlineRect(getRect());
    setColor(Color(1, 1, 1, 1));
}

void ScrolledWindow::setSize(Point size)
{
    // Stores the size directly instead of calling Window::setSize. The view size starts from the
    // full size each time, so repeated calls do not subtract the bar's room twice.
    size_ = size;
    viewSize_ = size;
    if (verticalBar_)
        viewSize_.x -= barRoom;
    if (horizontalBar_)
        viewSize_.y -= barRoom;
}

bool ScrolledWindow::isBarWindow(const Window* window) const
{
    // The bars' own buttons count as the bars: clipped to the view area they could not be seen
    // or clicked.
    return (verticalBar_ && verticalBar_->isAncestorOf(window)) ||
           (horizontalBar_ && horizontalBar_->isAncestorOf(window));
}

Rect ScrolledWindow::clipRect(const Rect& rect, const Window* asking) const
{
    if (asking && asking->isUnclipped())
        return rect;
    Rect area = getScreenRect();
    // A 200 wide window with a vertical bar leaves its children 188, while the window itself and
    // its bars keep the whole 200.
    if (asking != this && !isBarWindow(asking))
        area = Rect::at(getGlobalPosition(), viewSize_);
    const Rect clipped = rect.intersect(area);
    if (isUnclipped() || !getParent())
        return clipped;
    // Each ancestor narrows the rectangle further, still knowing which window asked.
    return getParent()->clipRect(clipped, asking);
}

Point ScrolledWindow::getScrollPosition() const { return scrollPosition_; }
Point ScrolledWindow::getViewSize() const { return viewSize_; }
Point ScrolledWindow::getContentSize() const { return contentSize_; }
ScrollBar* ScrolledWindow::getVerticalBar() const { return verticalBar_; }
ScrollBar* ScrolledWindow::getHorizontalBar() const { return horizontalBar_; }

void ScrolledWindow::setContentSize(Point size)
{
    // Stored before the ranges are set, because scrollTo clamps against it when it handles the
    // events they post.
    contentSize_ = size;
    if (horizontalBar_)
        horizontalBar_->setRange(size.x);
    if (verticalBar_)
        verticalBar_->setRange(size.y);
}

void ScrolledWindow::scrollTo(Point position)
{
    auto clamp = [](float wanted, float content, float extent) {
        // Content 300 in an extent of 100 may go down to -200, so -250 becomes -200. Content of 50
        // gives a lowest of +50, which the last line turns into 0, so short content stays at the
        // start.
        const float lowest = -(content - extent);
        if (wanted < lowest)
            wanted = lowest;
        return wanted < 0 ? wanted : 0.0f;
    };
    // The full size, not the view size: the content's end may stay under the bar.
    const Point next(clamp(position.x, contentSize_.x, size_.x),
                     clamp(position.y, contentSize_.y, size_.y));
    // Children's positions already include earlier scrolling, so they move by the difference only.
    const Point change = next - scrollPosition_;
    scrollPosition_ = next;
    // Bars post an event even when their value stays, so an unchanged position is common.
    if (change == Point())
        return;
    // Iterates over a copy, so a move() that alters children_ cannot upset the loop.
    const std::vector<Window*> children(children_.begin(), children_.end());
    for (Window* child : children)
        if (child != verticalBar_ && child != horizontalBar_)
            child->move(change);
}

} // namespace sgui
