#pragma once

#include "sgui/Window.h"

namespace sgui {

// Text drawn left and top in the foreground colour; takes no events.
class Label : public Window {
public:
    Label(Window* parent, Point position, Point size, const std::wstring& text);

    void draw() override;
};

} // namespace sgui
