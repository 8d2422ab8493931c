#pragma once

#include "sgui/Event.h"

#include <string>

namespace sgui {

// EVENT_DIALOG_ANSWER from a confirmation dialog to its parent: true for "OK".
class DialogEvent : public Event {
public:
    DialogEvent(Window* source, Window* destination, bool result,
                const std::string& text = std::string())
        : Event(EVENT_DIALOG_ANSWER, source, destination), result_(result), text_(text) {}
    bool getResult() const { return result_; }
    // Always empty from the toolkit's own dialogs.
    const std::string& getString() const { return text_; }

private:
    bool result_;
    std::string text_;
};

} // namespace sgui
