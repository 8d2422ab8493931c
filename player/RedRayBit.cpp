/*
 * Glides an emitter to its goal, holds it there and fires one fan of rays. The frame counter
 * drives the run: it travels in frames 0 to 19, waits, and fires at frame 50. Each update checks
 * the core first, and a bit whose core is gone destroys itself without firing.
 */
#include "player/RedRayBit.h"

#include "world/Breakable.h"
#include "world/EffectHooks.h"
#include "world/NearestPlayer.h"
#include "player/RedRay.h"
#include "player/WeaponRules.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Message.h"

namespace trenzel {

namespace {

// A core that is an enemy below 0 life is as good as dead.
bool coreGone(GameObject* core)
{
    if (!core || core->isKilled())
        return true;
    if (toEnemy(core))
        if (const auto* life = dynamic_cast<const IBreakable*>(core))
            return life->getLife() < 0.0f;
    return false;
}

} // namespace

RedRayBit::RedRayBit(const vesk::vector4& start, const vesk::vector4& goal, GameObject* core)
    : core_(core), start_(start), goal_(goal)
{
    setPosition(start);
    getGame().registerObject(this);
}

void RedRayBit::fire()
{
    const vesk::vector4 p = getPosition();
    const vesk::vector4 a = vesk::normalise(nearestPlayerPosition(p) - p);
    vesk::vector4 v = a * -15.0f;
    // Even steps add 10° and the half turn about the aim swaps sides, so the rays leave at 0°,
    // −10°, 10°, −20°, 20° and so on up to 70° either side of straight backwards.
    for (int k = 0; k < fanSize; ++k) {
        new RedRay(p, v, core_);
        if (k % 2 == 0)
            v = rotateZ(v, 10.0f);
        v = rotateAbout(v, 180.0f, a);
    }
    getEffectHooks().smallRedRing(p);
    getMessageServer()->sendDestroy(this, this, DestroyMessage::NORMAL);
}

void RedRayBit::onUpdate(UpdateMessage* message)
{
    HaveDirection<HavePosition<IEffect>>::onUpdate(message);
    if (coreGone(core_)) {
        core_ = nullptr;
        getMessageServer()->sendDestroy(this, this, DestroyMessage::NORMAL);
        return;
    }
    if (frame_ == 0)
        start_ = getPosition();
    if (frame_ < travel_)
        setPosition(bitTravel(start_, goal_, frame_, travel_));
    if (frame_ == travel_ + 30)
        fire();
    ++frame_;
}

} // namespace trenzel
