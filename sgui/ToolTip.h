#pragma once

#include "sgui/Timer.h"
#include "sgui/Window.h"

#include <cstdint>

namespace sgui {

// A hint shown 300 ms after the pointer stops over its parent, 15 units below the pointer,
// fading in over 100 ms; any press or release hides it. It keeps its own visibility when its
// ancestors are shown or hidden.
class ToolTip : public Window {
public:
    static constexpr std::uint32_t delay = 300;
    static constexpr std::uint32_t fadeIn = 100;

    // The parent is the control the tip describes.
    ToolTip(Window* parent, const std::wstring& text);

    bool handleEvent(Event* event) override;
    void draw() override;
    bool followsParentVisibility() const override;

    const Timer& getTimer() const { return timer_; }
    std::uint32_t getTimeShown() const { return timeShown_; }

private:
    Timer timer_;
    std::uint32_t timeShown_ = 0;
};

} // namespace sgui
