/*
 * Steps a background's fade in whole units of 1/480 alpha on each update, and asks the message
 * server to destroy the background once it is fully black.
 */
#include "render/BackgroundBase.h"

#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Message.h"

namespace trenzel {

namespace {

constexpr int fadeInStep = BackgroundBase::fadeOutFrames / BackgroundBase::fadeInFrames;

} // namespace

BackgroundBase::BackgroundBase() { getGame().registerObject(this); }

void BackgroundBase::onUpdate(UpdateMessage* message)
{
    HavePosition<IEffect>::onUpdate(message);
    if (state_ == FADING_IN) {
        alphaSteps_ -= fadeInStep;
        if (alphaSteps_ <= 0) {
            alphaSteps_ = 0;
            state_ = NONE;
        }
    } else if (state_ == FADING_OUT) {
        if (alphaSteps_ < fadeOutFrames)
            ++alphaSteps_;
        // The flag keeps the message to one, since later updates at 480 would pass this test
        // again.
        if (alphaSteps_ >= fadeOutFrames && !destroySent_) {
            destroySent_ = true;
            getMessageServer()->sendDestroy(this, this, DestroyMessage::QUIET);
        }
    }
}

} // namespace trenzel
