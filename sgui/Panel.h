#pragma once

#include "sgui/Window.h"

namespace sgui {

// A container with a filled, outlined background. The dispatcher counts the events that panels
// take apart from the others, so that controls leave alone what a panel took.
class Panel : public Window {
public:
    Panel(Window* parent, Point position, Point size, const std::wstring& text = std::wstring(),
          int id = 0);

    void draw() override;
    // Posts EVENT_PANEL_RESIZE (new size and change) to the parent.
    void setSize(Point size) override;
};

} // namespace sgui
