/*
 * Flies one homing shot, a step per update message. Each update first secures a living target,
 * then bends the velocity toward it, moves, and tests the new position against nearby solids.
 * Damage and the shot's own end both go through the message server, with life_ as the shared count
 * of what it can still take.
 */
#include "player/Ray.h"

#include <vector>

#include "world/EffectHooks.h"
#include "player/WeaponRules.h"
#include "vesk/CollisionDetector.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Message.h"

namespace trenzel {

namespace {

vesk::vector4 centreOf(GameObject* o)
{
    Solid* solid = toSolid(o);
    return solid ? solid->getCenter() : o->getPosition();
}

} // namespace

// launchVelocity_ copies the member velocity_, which works because velocity_ is declared first.
Ray::Ray(const vesk::vector4& start, GameObject* owner, const vesk::vector4& velocity, GameObject* target)
    : owner_(owner), target_(target), velocity_(velocity.x, velocity.y, velocity.z, 0.0f),
      launchVelocity_(velocity_), model_(start, 5.0f)
{
    setTrailLength(20);
    setTrailWidth(15.0f);
    setPosition(start);
    getGame().registerObject(this);
}

void Ray::retarget()
{
    target_ = nullptr;
    // Stops at the first radius that yields an enemy. If none does, target_ stays null and
    // onUpdate ends the ray.
    for (float radius : {100.0f, 300.0f, 500.0f}) {
        if (Solid* found = nearestEnemy(getPosition(), radius)) {
            target_ = found;
            return;
        }
    }
}

void Ray::home()
{
    const vesk::vector4 toTarget = vesk::normalise(centreOf(target_) - getPosition());
    // Under a steady heading the speed settles at 1.5 / 0.125 = 12 units per update, whatever the
    // launch speed.
    velocity_ = velocity_ * 0.875f + toTarget * 1.5f;
    velocity_.w = 0.0f;
    // One more degree toward the target, keeping the speed.
    const vesk::vector4 d = vesk::normalise(velocity_);
    // toTarget turned 90° counter-clockwise. A positive dot product puts the heading on that side,
    // so the correction is clockwise.
    const vesk::vector4 left(-toTarget.y, toTarget.x, 0.0f, 0.0f);
    velocity_ = rotateZ(velocity_, vesk::dot(d, left) > 0.0f ? -1.0f : 1.0f);
}

void Ray::collide()
{
    model_.setCenter(getPosition());
    vesk::CollisionDetector detector;
    const std::vector<GameObject*> near = getGame().getSolidsNear(getPosition(), model_.getRadius(), 0);
    // The loop returns after the first confirmed contact, so a ray hits at most one solid per
    // update.
    for (GameObject* o : near) {
        Solid* solid = toSolid(o);
        if (!solid || o->isKilled() || toPlayer(o))
            continue;
        if (!detector.detect(&model_, solid->getCollisionModel()))
            continue;
        setPosition(detector.getPosition());
        model_.setCenter(getPosition());
        getEffectHooks().flash(getPosition(), 40.0f);
        IMessageServer* server = getMessageServer();
        server->sendDamage(owner_, o, 1.0f, this);
        // Slow debris breaks and the ray flies on, worn down; anything else ends it.
        if (isSlowDebris(o))
            server->sendDamage(o, this, 1.0f, nullptr);
        else
            server->sendDestroy(o, this, DestroyMessage::NORMAL);
        return;
    }
}

void Ray::onUpdate(UpdateMessage* message)
{
    PolyLine<HavePosition<IBullet>>::onUpdate(message);
    ++age_;
    // Cleared before collide() could name a killed owner as the source of damage.
    if (owner_ && owner_->isKilled())
        owner_ = nullptr;
    if (!target_ || target_->isKilled()) {
        retarget();
        if (!target_) {
            getMessageServer()->sendKill(this, this);
            return;
        }
    }
    home();
    setPosition(getPosition() + velocity_);
    collide();
    // An age of 240 still flies; 241 ends the ray.
    if (!(life_ > 0.0f) || age_ > maxAge || isOffScreen(getPosition(), 300.0f))
        getMessageServer()->sendKill(this, this);
    getEffectHooks().addToBlueBlur(this);
}

void Ray::onDamage(DamageMessage* message)
{
    PolyLine<HavePosition<IBullet>>::onDamage(message);
    // Hits of 1 from slow debris take life_ from 3 to 2, 1 and 0, so the third ends the ray.
    life_ -= message->getAmount();
    if (!(life_ > 0.0f))
        getMessageServer()->sendDestroy(this, this, DestroyMessage::NORMAL);
}

void Ray::onKill(KillMessage* message)
{
    life_ = 0.0f;
    PolyLine<HavePosition<IBullet>>::onKill(message);
}

} // namespace trenzel
