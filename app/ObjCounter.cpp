/*
 * Draws the number of live game objects while the setting is on, asking for the count afresh each
 * time.
 */
#include "app/ObjCounter.h"

#include "config/Config.h"
#include "world/Object.h"

namespace trenzel {

ObjCounter::ObjCounter(sgui::Window* parent, const Config& config)
    : Readout(parent, sgui::Point(580, 20)), config_(config)
{}

void ObjCounter::draw()
{
    if (config_.showObj())
        drawReadout(L"obj: " + std::to_wstring(trenzel::Object::getLiveCount()));
}

} // namespace trenzel
