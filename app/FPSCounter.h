#pragma once
// "fps: %d": the draws of the last complete second. It counts even while hidden, since the
// paced loop's retrace check reads it.

#include "app/FrameCounter.h"
#include "app/Readout.h"

namespace trenzel {

class Config;

class FPSCounter : public Readout {
public:
    FPSCounter(sgui::Window* parent, const Config& config);

    void draw() override;
    int getFrameRate() const { return counter_.getFrameRate(); }

private:
    const Config& config_;
    FrameCounter counter_;
};

} // namespace trenzel
