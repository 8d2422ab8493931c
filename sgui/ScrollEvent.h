#pragma once

#include "sgui/Event.h"

namespace sgui {

// EVENT_SCROLL from a scroll bar to its parent, posted whenever its value is set: how far the
// parent's content is to be scrolled, and by how much that changed.
class ScrollEvent : public Event {
public:
    ScrollEvent(Window* source, Window* destination, float offset, float change)
        : Event(EVENT_SCROLL, source, destination), offset_(offset), change_(change) {}
    float getOffset() const { return offset_; }
    float getChange() const { return change_; }

private:
    float offset_;
    float change_;
};

} // namespace sgui
