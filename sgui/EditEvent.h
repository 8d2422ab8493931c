#pragma once

#include "sgui/Event.h"

#include <string>

namespace sgui {

// EVENT_EDIT_CHANGE (the text was changed by typing) and EVENT_EDIT_RETURN (Return was
// pressed), from an edit box to its parent.
class EditEvent : public Event {
public:
    EditEvent(int type, Window* source, Window* destination, const std::wstring& text)
        : Event(type, source, destination), text_(text) {}
    // A copy of the edit box's text when the event was posted.
    const std::wstring& getText() const { return text_; }

private:
    std::wstring text_;
};

} // namespace sgui
