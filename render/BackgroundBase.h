#pragma once
// What every stage background shares: it is a registered game object drawn first (priority 0),
// it fades in from black over 60 frames when made, and once told to fade out it darkens to black
// over 480 frames and then destroys itself. The fade is part of the step, so a fading
// background ends on the same frame on every machine of a game.

#include "vesk/matrix44.h"
#include "world/HavePosition.h"
#include "world/Kinds.h"

namespace trenzel {

class UpdateMessage;

class BackgroundBase : public HavePosition<IEffect> {
public:
    enum FadeState { NONE = 0, FADING_IN = 1, FADING_OUT = 2 };
    static constexpr int fadeInFrames = 60;
    static constexpr int fadeOutFrames = 480;

    // Fading in, black; registers with the current game.
    BackgroundBase();

    // From the end scene: black in 480 frames, then gone.
    void fadeOut() { state_ = FADING_OUT; }
    int getFadeState() const { return state_; }
    // The black overlay's alpha: 1 is all black.
    float getFadeAlpha() const { return static_cast<float>(alphaSteps_) / fadeOutFrames; }

    void onUpdate(UpdateMessage* message) override;
    float getDrawPriority() override { return 0; }

protected:
    // The black rectangle over the whole screen with the fade alpha; the stage backgrounds end
    // their drawing with it.
    void drawFadeOverlay();

private:
    int state_ = FADING_IN;
    // The alpha in units of 1/480, so that both fades land exactly on 0 and 1: fading in takes
    // 8 of them a frame (1/60), fading out one (1/480).
    int alphaSteps_ = fadeOutFrames;
    bool destroySent_ = false;
};

} // namespace trenzel
