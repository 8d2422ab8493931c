/*
 * Opens the root window at the configured size, attaches the two counters to it, and takes the
 * release of Print Screen for itself while other events go to the base view.
 */
#include "app/View.h"

#include "app/FPSCounter.h"
#include "app/ObjCounter.h"
#include "config/Config.h"
#include "sgui/Event.h"
#include "vesk/Screenshot.h"

namespace trenzel {

namespace {
const int printScreenKey = 316; // SDLK_PRINT
}

View::View(const Config& config)
    : sgui::View(sgui::Point(static_cast<float>(config.width()), static_cast<float>(config.height())),
                 "trenzel", sgui::Point(640, 480), config.fullscreen())
{
    subscribe(sgui::EVENT_KEY_UP);
    fpsCounter_ = new FPSCounter(this, config);
    objCounter_ = new ObjCounter(this, config);
}

bool View::handleEvent(sgui::Event* event)
{
    if (event->getType() == sgui::EVENT_KEY_UP &&
        static_cast<sgui::KeyboardEvent*>(event)->getKey() == printScreenKey) {
        // The real size is in window pixels, not the 640 x 480 logical units: a 320x240 window
        // gives a 320 by 240 picture.
        vesk::saveScreenshot(static_cast<int>(getRealSize().x), static_cast<int>(getRealSize().y));
        return true;
    }
    return sgui::View::handleEvent(event);
}

int View::getFrameRate() const
{
    return fpsCounter_->getFrameRate();
}

} // namespace trenzel
