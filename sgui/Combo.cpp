/*
 * Joins a text field, a drop button and a list into one choice control. The button's press event
 * toggles the list, while a press on the text opens it and a press or release elsewhere closes it.
 * A selection in the list runs through choose, which stores the item, copies its text and posts
 * the result to the parent.
 */
#include "sgui/Combo.h"

#include "sgui/Button.h"
#include "sgui/Drawing.h"
#include "sgui/List.h"
#include "sgui/ListEvent.h"
#include "sgui/ListItem.h"
#include "sgui/TextLayout.h"

namespace sgui {

namespace {

// Covers the whole subtree, so the list's inner windows come forward together with it.
void setDrawOrderOfTree(Window* window, float order)
{
    window->setDrawOrder(order);
    for (Window* child : window->getChildren())
        setDrawOrderOfTree(child, order);
}

} // namespace

Combo::Combo(Window* parent, Point position, Point size)
    : Window(parent, position, size, std::wstring(), comboID)
{
    subscribe(EVENT_MOUSE_DOWN);
    subscribe(EVENT_MOUSE_UP);
    subscribe(EVENT_BUTTON_PRESS);
    subscribe(EVENT_LIST_SELECT);
    button_ = new Button(this, Point(size.x - 16, 0), Point(16, 16), std::wstring());
    // A combo of 100 x 20 gets its button at x 84 and its list at (0, 20), below its own
    // rectangle, hence the unclipped setting.
    list_ = new List(this, Point(0, size.y), Point(size.x, listHeight));
    list_->setUnclipped(true);
    list_->setVisible(false);
    setDrawOrderOfTree(list_, listDrawOrder);
}

bool Combo::handleEvent(Event* event)
{
    switch (event->getType()) {
    case EVENT_BUTTON_PRESS:
        // Subscriptions are by event type, so presses of unrelated buttons arrive here as well.
        if (event->getSource() != button_)
            return false;
        list_->setVisible(!list_->isVisible());
        return true;
    case EVENT_LIST_SELECT:
        if (event->getSource() != list_)
            return false;
        choose(list_->getSelectedIndex(0));
        list_->setVisible(false);
        return true;
    case EVENT_MOUSE_DOWN:
        return isVisible() && handlePress(*static_cast<MouseEvent*>(event));
    case EVENT_MOUSE_UP:
        return isVisible() && handleRelease(*static_cast<MouseEvent*>(event));
    default:
        return false;
    }
}

bool Combo::handlePress(const MouseEvent& mouse)
{
    const Point pointer = mouse.getPosition();
    // The button's own press event toggles the list. Acting here too would open the list only for
    // the toggle to close it again, or the reverse.
    if (button_->hitTest(pointer))
        return false;
    if (list_->isVisible() && !list_->hitTest(pointer)) {
        list_->setVisible(false);
        return true;
    }
    if (!list_->isVisible() && !mouse.isTaken() && hitTest(pointer)) {
        list_->setVisible(true);
        return true;
    }
    return false;
}

bool Combo::handleRelease(const MouseEvent& mouse)
{
    const Point pointer = mouse.getPosition();
    // The release that ends the opening press lands on the combo and must not close the list
    // again.
    if (button_->hitTest(pointer) || !list_->isVisible() || hitTest(pointer) ||
        list_->hitTest(pointer))
        return false;
    list_->setVisible(false);
    return true;
}

void Combo::draw()
{
    setColor(getForegroundColor());
    drawText(getText(), getRect(), ALIGN_LEFT | ALIGN_TOP);
    setColor(getBorderColor());
    outlineRect(getRect());
    setColor(Color(1, 1, 1, 1));
}

void Combo::setVisible(bool visible)
{
    visible_ = visible;
    for (Window* child : children_)
        if (child != list_ && child->followsParentVisibility())
            child->setVisible(visible);
    // A list left open under a hidden combo would float on its own, still taking presses.
    if (!visible)
        list_->setVisible(false);
}

void Combo::addItem(ListItem* item)
{
    // Items come after the constructor's walk over the list, so each gets the raised draw order
    // here.
    list_->addItem(item);
    if (item)
        setDrawOrderOfTree(item, listDrawOrder);
}

void Combo::clear()
{
    list_->clear();
    // Otherwise the pointer would name an item no longer in the list.
    chosen_ = nullptr;
}

List* Combo::getList() const { return list_; }
ListItem* Combo::getChosenItem() const { return chosen_; }

void Combo::choose(std::size_t index)
{
    ListItem* item = list_->getItem(index);
    if (!item)
        return;
    chosen_ = item;
    setText(item->getText());
    post(new ListEvent(EVENT_COMBO_CHOOSE, this, getParent(), static_cast<int>(index), item));
}

} // namespace sgui
