#pragma once
// The root window: the game's 640 x 480 logical screen in a window of the configured size.

#include "sgui/View.h"

namespace trenzel {

class Config;
class FPSCounter;
class ObjCounter;

class View : public sgui::View {
public:
    // Opens the video mode of "resolution" and "fullscreen"; std::runtime_error with SDL's text
    // when that fails.
    explicit View(const Config& config);

    bool handleEvent(sgui::Event* event) override;

    // Draws counted in the last complete second.
    int getFrameRate() const;

private:
    FPSCounter* fpsCounter_;
    ObjCounter* objCounter_;
};

} // namespace trenzel
