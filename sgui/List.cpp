/*
 * Keeps a column of items in a scrolled window and turns left presses into selection and
 * double-click events for the parent. handlePress finds the row with indexAt and then either posts
 * a double click or calls selectAt. The index searches answer the item count when nothing matches,
 * and removeAt and selectAt ignore such an index, so removing or selecting an unknown item does
 * nothing. Adding or removing an item is followed by layoutItems and updateContentSize, which keep
 * rows and scroll range in step with items_.
 */
#include "sgui/List.h"

#include "sgui/App.h"
#include "sgui/Clock.h"
#include "sgui/Font.h"
#include "sgui/ListEvent.h"
#include "sgui/ListItem.h"
#include "sgui/ScrollBar.h"

#include <algorithm>

namespace sgui {

namespace {

float defaultLineHeight()
{
    App* app = App::instance();
    Font* font = app ? app->getDefaultFont() : nullptr;
    return font ? font->getLineHeight() : 12;
}

} // namespace

List::List(Window* parent, Point position, Point size, int id)
    : ScrolledWindow(parent, position, size, std::wstring(), id), itemHeight_(defaultLineHeight())
{
    subscribe(EVENT_MOUSE_DOWN);
    subscribe(EVENT_TIMER);
}

bool List::handleEvent(Event* event)
{
    // A press is settled here and is not passed on to the base class; a hidden list refuses it.
    if (event->getType() == EVENT_MOUSE_DOWN)
        return isVisible() && handlePress(*static_cast<MouseEvent*>(event));
    return ScrolledWindow::handleEvent(event);
}

bool List::handlePress(const MouseEvent& mouse)
{
    const Point pointer = mouse.getPosition();
    if (mouse.isTaken() || mouse.getButtons() != MOUSE_LEFT || items_.empty() || !hitTest(pointer))
        return false;
    // A press on the bar is the bar's: a list asked before its bar would otherwise take it
    // and the knob could never be dragged.
    if ((verticalBar_ && verticalBar_->hitTest(pointer)) ||
        (horizontalBar_ && horizontalBar_->hitTest(pointer)))
        return false;
    const std::size_t index = indexAt(pointer);
    // A press below the last row is taken but leaves the selection and the double-click state
    // alone.
    if (index >= items_.size())
        return true;
    ListItem* item = items_[index];
    const std::uint32_t now = getTicks();
    // The time window excludes its end: if doubleClickTime were 500, a press at 1000 would let a
    // second one on the same item count at 1499 but not at 1500.
    if (now >= doubleClickStart_ && now < doubleClickEnd_ && item == lastClicked_) {
        post(new ListEvent(EVENT_LIST_DOUBLE_CLICK, this, getParent(), static_cast<int>(index),
                           item));
        // Forgetting the item makes a third quick press count as a first click again.
        lastClicked_ = nullptr;
        doubleClickEnd_ = now;
    } else {
        selectAt(index);
        lastClicked_ = item;
        doubleClickStart_ = now;
        doubleClickEnd_ = now + doubleClickTime;
    }
    return true;
}

float List::getItemHeight() const { return itemHeight_; }

ListItem* List::getItem(std::size_t index) const
{
    return index < items_.size() ? items_[index] : nullptr;
}

ListItem* List::getSelectedItem(std::size_t n) const
{
    const std::size_t index = getSelectedIndex(n);
    return index < items_.size() ? items_[index] : nullptr;
}

std::size_t List::getItemCount() const { return items_.size(); }

std::size_t List::indexOf(const ListItem* item) const
{
    return static_cast<std::size_t>(std::find(items_.begin(), items_.end(), item) - items_.begin());
}

std::size_t List::getSelectedIndex(std::size_t n) const
{
    // n drops only at selected items, because && skips the decrement for the others. With items 1
    // and 4 selected and n = 1, item 1 lowers n to 0 and item 4 is the answer.
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->isSelected() && n-- == 0)
            return i;
    return items_.size();
}

std::size_t List::getSelectedCount() const
{
    auto selected = [](const ListItem* item) { return item->isSelected(); };
    return static_cast<std::size_t>(std::count_if(items_.begin(), items_.end(), selected));
}

std::size_t List::indexAt(Point point) const
{
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->hitTest(point))
            return i;
    return items_.size();
}

void List::addItem(ListItem* item)
{
    if (!item)
        return;
    item->setParent(this);
    items_.push_back(item);
    layoutItems();
    updateContentSize();
}

void List::removeItem(ListItem* item) { removeAt(indexOf(item)); }

void List::removeAt(std::size_t index)
{
    if (index >= items_.size())
        return;
    // A stale pointer could match a new item created at the same address and fake a double click.
    if (items_[index] == lastClicked_)
        lastClicked_ = nullptr;
    items_[index]->close();
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    layoutItems();
    updateContentSize();
}

void List::selectItem(ListItem* item) { selectAt(indexOf(item)); }

void List::selectAt(std::size_t index)
{
    if (index >= items_.size())
        return;
    // In single selection this clears the pressed item too, so the toggle below ends in selecting
    // it: pressing the selected item posts a deselect and then a select. Only with multiple
    // selection can a press leave the item deselected.
    if (!multiSelection_)
        deselectAll();
    ListItem* item = items_[index];
    const int i = static_cast<int>(index);
    if (item->isSelected()) {
        item->setSelected(false);
        post(new ListEvent(EVENT_LIST_DESELECT, this, getParent(), i, item));
    } else {
        item->setSelected(true);
        post(new ListEvent(EVENT_LIST_SELECT, this, getParent(), i, item));
    }
}

void List::clear()
{
    for (ListItem* item : items_)
        item->close();
    items_.clear();
    lastClicked_ = nullptr;
    updateContentSize();
}

void List::deselectAll()
{
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (!items_[i]->isSelected())
            continue;
        items_[i]->setSelected(false);
        post(new ListEvent(EVENT_LIST_DESELECT, this, getParent(), static_cast<int>(i), items_[i]));
    }
}

void List::layoutItems()
{
    // Rows are placed relative to the scroll position: with a height of 12 and scroll.y = -24, row
    // 2 lands at 0.
    const Point scroll = getScrollPosition();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        items_[i]->setPosition(Point(scroll.x, scroll.y + itemHeight_ * static_cast<float>(i)));
        items_[i]->setSize(Point(getSize().x, itemHeight_));
    }
}

void List::updateContentSize()
{
    // Five rows of height 12 give a content height of 62; an empty list still has 2.
    setContentSize(Point(getSize().x, itemHeight_ * static_cast<float>(items_.size()) + 2));
}

} // namespace sgui
