/*
 * Runs the impacts' life: each fades over its duration, lights the scene, distorts the picture and
 * then destroys itself. The strongest strength and its holder's id are shared by all impacts;
 * constructors read them to size a new impact, and updates keep them in step with the fading. The
 * holder must give its place up when it goes, or later impacts would stay weakened. The concrete
 * kinds add their sound, ring and push on creation.
 */
#include "content/Impact.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "config/Config.h"
#include "world/EffectMedia.h"
#include "media/Audio.h"
#include "content/Effects.h"
#include "render/FrameDistortion.h"
#include "vesk/Camera.h"
#include "vesk/Light.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Message.h"
#include "world/Services.h"

namespace trenzel {

namespace {

// Process-wide, as every impact of the game shares it.
float strongest = 0.0f;
// 0 while no impact holds the place.
unsigned strongestId = 0;

} // namespace

float ImpactBase::getStrongest() { return strongest; }

unsigned ImpactBase::getStrongestId() { return strongestId; }

// With the strongest at 0.5 a new impact gets 0.75; with it at 1 a new one gets 0.
float ImpactBase::sharedStrength() { return 1.0f - strongest * strongest; }

ImpactBase::ImpactBase(const vesk::vector4& p, float strength, int duration) : duration_(duration), strength_(strength)
{
    setPosition(p);
    getGame().registerObject(this);
    if (strength_ > strongest) {
        strongest = strength_;
        strongestId = getId();
    }
    if (Services::hasGraphics()) {
        light_ = std::make_unique<vesk::Light>();
        light_->setPosition(getPosition());
        light_->setAttenuation(1.0f, 0.0f, 0.0f);
    }
}

// Also covers an impact deleted without a kill; after onKill a second letGo changes nothing.
ImpactBase::~ImpactBase() { letGo(); }

float ImpactBase::getFade() const { return std::max(1.0f - static_cast<float>(count_) / duration_, 0.0f); }

vesk::vector4 ImpactBase::diffuseFor(float fade) const
{
    const float f = fade * strength_;
    // The slightly negative blue takes some blue out of the lit scene, making the flash redder.
    return vesk::vector4(f, 0.1f * f, -0.1f * f, 1.0f);
}

void ImpactBase::onUpdate(UpdateMessage* message)
{
    HavePosition<IEffect>::onUpdate(message);
    ++count_;
    const float f = getFade();
    diffuse_ = diffuseFor(f);
    const float now = f * strength_;
    // The holder writes its value even when it falls, which lets others overtake it. Without that
    // the first strong impact would keep the budget low for its whole life.
    if (strongestId == getId()) {
        strongest = now;
    } else if (now > strongest) {
        strongest = now;
        strongestId = getId();
    }
    if (count_ >= duration_)
        getMessageServer()->sendDestroy(nullptr, this, DestroyMessage::NORMAL);
}

void ImpactBase::onKill(KillMessage* message)
{
    letGo();
    HavePosition<IEffect>::onKill(message);
}

void ImpactBase::letGo()
{
    light_.reset();
    // Only the holder clears the place, so a weaker impact ending early leaves it alone. It then
    // stays at 0 until another impact is created or updated with some strength left.
    if (strongestId != 0 && strongestId == getId()) {
        strongest = 0.0f;
        strongestId = 0;
    }
}

void ImpactBase::draw()
{
    if (!light_)
        return;
    light_->setDiffuse(diffuse_);
    const Config* config = Services::getConfig();
    // With no config the light counts as switched on. It is disabled explicitly, because an
    // enabled light would go on shining.
    if ((!config || config->exlight()) && getFade() > 0.0f)
        light_->enable();
    else
        light_->disable();
    // "noblur" skips only this; the light above and the push at creation stay.
    if (isFrameDistortionOn())
        drawDistortion();
}

void ImpactBase::drawDistortion()
{
    vesk::vector4 screen;
    if (getGame().getCamera()->projectToScreen(getPosition(), screen))
        drawImpactDistortion(screen.x, screen.y, getFade() * getStrength());
}

// The shared strength is read before the base registers this impact, so an impact never weakens
// itself.
SmallImpact::SmallImpact(const vesk::vector4& p) : ImpactBase(p, 0.9f * sharedStrength(), 60)
{
    playSound("explosion3.wav", SoundChannel::smallImpact);
    shockWave(getPosition(), 200.0f, 1.0f, this);
    redRingSmall(getPosition());
}

MediumImpact::MediumImpact(const vesk::vector4& p) : ImpactBase(p, sharedStrength(), 100)
{
    playSound("explosion4.wav", SoundChannel::smallImpact);
    shockWave(getPosition(), 250.0f, 2.0f, this);
    redRingMedium(getPosition());
}

BigImpact::BigImpact(const vesk::vector4& p) : ImpactBase(p, sharedStrength(), 180)
{
    playSound("explosion5.wav", SoundChannel::bigImpact);
    shockWave(getPosition(), 350.0f, 3.0f, this);
    redRingMedium(getPosition());
}

// Takes a fixed 0.99 whatever else is burning, leaving about 0.02 for an impact created right
// after it. It sends no push.
BossDestroyImpact::BossDestroyImpact(const vesk::vector4& p) : ImpactBase(p, 0.99f, 360)
{
    playSound("explosion6.wav", SoundChannel::bossImpact);
    redRingLarge(getPosition());
}

DirectionalImpact::DirectionalImpact(const vesk::vector4& p, const vesk::vector4& direction)
    : ImpactBase(p, sharedStrength(), 60), direction_(vesk::normalise(direction))
{
}

vesk::vector4 DirectionalImpact::diffuseFor(float fade) const
{
    // Strength is left out here, so the blue light is equally bright however little of the budget
    // was left; only the distortion is scaled by it.
    return vesk::vector4(0.0f, 0.1f * fade, 0.8f * fade, 1.0f);
}

void DirectionalImpact::draw() { ImpactBase::draw(); }

void DirectionalImpact::drawDistortion()
{
    const vesk::PerspectiveCamera& camera = *getGame().getCamera();
    vesk::vector4 from, to;
    // The direction on the screen comes from projecting a second point 100 units along the blast.
    // If either point fails to project, or both land on the same spot, nothing is drawn.
    if (!camera.projectToScreen(getPosition(), from) ||
        !camera.projectToScreen(getPosition() + direction_ * 100.0f, to))
        return;
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length > 0.0f)
        drawDirectionalDistortion(dx / length, dy / length, getFade() * getStrength());
}

void shockWave(const vesk::vector4& p, float radius, float strength, GameObject* from)
{
    // Written this way round so that a NaN radius is refused along with zero and negative ones.
    if (!(radius > 0.0f))
        return;
    // A copy: the query's list is the thread's and the next query would overwrite it.
    const std::vector<GameObject*> near = getGame().getSolidsNear(p, radius, 0);
    IMessageServer* server = getMessageServer();
    for (GameObject* o : near) {
        if (o == from || o->isKilled())
            continue;
        const vesk::vector4 d = o->getPosition() - p;
        const float distance = vesk::length(d);
        if (distance > radius)
            continue;
        // A strength above 1 still pushes at the rim: with strength 3 and radius 350 it is 3 at
        // the centre and 2 at the edge. With 0.5 the push ends at half the radius.
        const float push = std::max(strength - distance / radius, 0.0f);
        if (push > 0.0f)
            server->sendAccel(from, o, vesk::normalise(d) * push);
    }
}

} // namespace trenzel
