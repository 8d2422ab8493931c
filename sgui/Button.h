#pragma once

#include "sgui/Window.h"

namespace sgui {

// A push button: EVENT_BUTTON_PRESS when the left button goes down on it, EVENT_BUTTON_CLICK
// when it is released on it after that; both go to the parent.
class Button : public Window {
public:
    // A size of (0, 0) fits the caption when the window has a font.
    Button(Window* parent, Point position, Point size, const std::wstring& caption, int id = 0);

    bool handleEvent(Event* event) override;
    void draw() override;

    // State 0 and EVENT_BUTTON_CLICK.
    virtual void click();
    // State 1 and EVENT_BUTTON_PRESS.
    virtual void press();
    virtual int getState() const;
    virtual void setState(int state);

protected:
    int state_ = 0; // 0 up, 1 down
};

} // namespace sgui
