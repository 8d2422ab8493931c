#include "app/View.h"

#include "app/FPSCounter.h"
#include "app/ObjCounter.h"
#include "config/Config.h"
#include "sgui/Event.h"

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
        // The screenshot writer belongs to the GL diagnostics; the key is the view's either way.
        return true;
    }
    return sgui::View::handleEvent(event);
}

int View::getFrameRate() const
{
    return fpsCounter_->getFrameRate();
}

} // namespace trenzel
