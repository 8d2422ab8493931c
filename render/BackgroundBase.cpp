#include "render/BackgroundBase.h"

#include "vesk/Camera.h"
#include "vesk/Fog.h"
#include "vesk/Material.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Message.h"

namespace trenzel {

namespace {

constexpr int fadeInStep = BackgroundBase::fadeOutFrames / BackgroundBase::fadeInFrames;

} // namespace

BackgroundBase::BackgroundBase() { getGame().registerObject(this); }

void BackgroundBase::setUpScene(vesk::PerspectiveCamera& camera, vesk::Fog& fog, vesk::Material& material, float fogEnd)
{
    camera.setFieldOfView(60);
    camera.setFar(10000);
    fog.setColor(vesk::vector4(0, 0, 0, 1));
    fog.setEnd(fogEnd);
    material.setAmbient(vesk::vector4(0.5f, 0.5f, 0.7f, 1));
    material.setDiffuse(vesk::vector4(0.9f, 0.9f, 1, 1));
    material.setShininess(30);
}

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
        if (alphaSteps_ >= fadeOutFrames && !destroySent_) {
            destroySent_ = true;
            getMessageServer()->sendDestroy(this, this, DestroyMessage::QUIET);
        }
    }
}

} // namespace trenzel
