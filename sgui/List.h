#pragma once

#include "sgui/ScrolledWindow.h"

#include <cstdint>
#include <vector>

namespace sgui {

class ListItem;
class MouseEvent;

// A scrolled column of items of one line height each, with single or multiple selection.
// A left press on an item selects it (or, with multiple selection, toggles it) and reports
// EVENT_LIST_SELECT / EVENT_LIST_DESELECT; a second press on the same item within 300 ms
// reports EVENT_LIST_DOUBLE_CLICK instead. The list owns its items.
class List : public ScrolledWindow {
public:
    static constexpr std::uint32_t doubleClickTime = 300;

    List(Window* parent, Point position, Point size, int id = 0);

    bool handleEvent(Event* event) override;

    virtual float getItemHeight() const;
    // None when out of range.
    virtual ListItem* getItem(std::size_t index) const;
    // The n-th selected item counting from 0; none when fewer are selected.
    virtual ListItem* getSelectedItem(std::size_t n) const;
    virtual std::size_t getItemCount() const;
    // The count when the item is not in the list.
    virtual std::size_t indexOf(const ListItem* item) const;
    // The index of the n-th selected item; the count when there is none.
    virtual std::size_t getSelectedIndex(std::size_t n) const;
    virtual std::size_t getSelectedCount() const;
    // The first item under the logical point; the count when none.
    virtual std::size_t indexAt(Point point) const;
    // The list becomes the item's parent.
    virtual void addItem(ListItem* item);
    virtual void removeItem(ListItem* item);
    // Closes the item (it is deleted after the current event); out of range does nothing.
    virtual void removeAt(std::size_t index);
    virtual void selectItem(ListItem* item);
    // Selects the item, or deselects it when it is selected (multiple selection only).
    virtual void selectAt(std::size_t index);
    // Closes every item.
    virtual void clear();
    virtual void deselectAll();
    virtual void layoutItems();
    virtual void updateContentSize();

    bool isMultiSelection() const { return multiSelection_; }
    void setMultiSelection(bool multi) { multiSelection_ = multi; }

private:
    bool handlePress(const MouseEvent& event);

    bool multiSelection_ = false;
    float itemHeight_;
    std::vector<ListItem*> items_;
    std::uint32_t doubleClickStart_ = 0;
    std::uint32_t doubleClickEnd_ = 0;
    // Only compared, never used: it may have been closed since.
    const ListItem* lastClicked_ = nullptr;
};

} // namespace sgui
