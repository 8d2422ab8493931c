#pragma once

#include "sgui/Event.h"

namespace sgui {

class ListItem;

// EVENT_LIST_SELECT, EVENT_LIST_DESELECT and EVENT_LIST_DOUBLE_CLICK from a list, and
// EVENT_COMBO_CHOOSE from a combo, to the parent.
class ListEvent : public Event {
public:
    ListEvent(int type, Window* source, Window* destination, int index, ListItem* item)
        : Event(type, source, destination), index_(index), item_(item) {}
    int getIndex() const { return index_; }
    ListItem* getItem() const { return item_; }

private:
    int index_;
    ListItem* item_;
};

} // namespace sgui
