#pragma once

#include "sgui/Button.h"

namespace sgui {

// A button that stays down: on the release of a click it switches on (EVENT_BUTTON_PRESS) or
// off (EVENT_BUTTON_CLICK). State 1 is on.
class ToggleButton : public Button {
public:
    ToggleButton(Window* parent, Point position, Point size, const std::wstring& caption,
                 int id = 0);

    bool handleEvent(Event* event) override;

    // Switches the state and tells the parent.
    virtual void toggle();

    bool isArmed() const { return armed_; }

protected:
    // Pressed on and not yet released or left.
    bool armed_ = false;
};

} // namespace sgui
