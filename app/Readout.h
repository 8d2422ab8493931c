#pragma once
// A one-line read-out at the top right of the screen.

#include <string>

#include "sgui/Window.h"

namespace trenzel {

class Readout : public sgui::Window {
public:
    Readout(sgui::Window* parent, sgui::Point position);

protected:
    // The text in the foreground colour, 1.2 times the font size, in the window's rectangle.
    void drawReadout(const std::wstring& text);
};

} // namespace trenzel
