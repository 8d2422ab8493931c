#pragma once
// The last boss's background, made when its fight begins. The boss drives two of its parameters
// from its core's life: the agitation, 1 at full life and rising to 2 as the core empties, and
// the brightness, 2.2 at full life and falling to 1. Until the hall is built it draws only its
// fade.

#include "render/BackgroundBase.h"

namespace trenzel::stage5 {

class Background : public BackgroundBase {
public:
    void draw() override { drawFadeOverlay(); }

    void setAgitation(float value) { agitation_ = value; }
    float getAgitation() const { return agitation_; }
    void setBrightness(float value) { brightness_ = value; }
    float getBrightness() const { return brightness_; }

private:
    float agitation_ = 1;
    float brightness_ = 2.2f;
};

} // namespace trenzel::stage5
