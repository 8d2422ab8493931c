/*
 * Passes the current calendar second to the counter on each draw, then prints the last complete
 * second's count if the setting is on.
 */
#include "app/FPSCounter.h"

#include "config/Config.h"
#include "vesk/platform/Platform.h"

namespace trenzel {

FPSCounter::FPSCounter(sgui::Window* parent, const Config& config)
    : Readout(parent, sgui::Point(580, 5)), config_(config), counter_(vesk::calendarSeconds())
{}

void FPSCounter::draw()
{
    counter_.count(vesk::calendarSeconds());
    if (config_.showFps())
        drawReadout(L"fps: " + std::to_wstring(counter_.getFrameRate()));
}

} // namespace trenzel
