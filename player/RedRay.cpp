/*
 * Flies one ray frame by frame by asking the message server for every removal and hit. Each update
 * ages the ray, steers or accelerates its velocity, and then moves it by that velocity. Contacts
 * and pushes arrive as separate messages that change the same velocity, life and group, so their
 * effect on the path shows at the next move. The ray cannot outlast its core: without one, an
 * update ends it before it moves.
 */
#include "player/RedRay.h"

#include "world/EffectHooks.h"
#include "world/NearestPlayer.h"
#include "player/WeaponRules.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Message.h"

namespace trenzel {

RedRay::RedRay(const vesk::vector4& start, const vesk::vector4& velocity, GameObject* core) : core_(core)
{
    model_.setRadius(5.0f);
    setTrailLength(20);
    setTrailWidth(25.0f);
    setVelocity(velocity);
    setPosition(start);
    if (Solid* solid = toSolid(core_))
        setGroup(solid->getGroup());
    getGame().registerObject(this);
}

float RedRay::getVolume()
{
    const float r = model_.getRadius();
    return 4.0f / 3.0f * 3.14159f * r * r * r;
}

void RedRay::setPosition(const vesk::vector4& p)
{
    RedRayBase::setPosition(p);
    // The collision sphere keeps its own centre, so a move that skipped this would leave it
    // behind.
    model_.setCenter(getPosition());
}

void RedRay::onUpdate(UpdateMessage* message)
{
    RedRayBase::onUpdate(message);
    ++age_;
    if (pusher_ && pusher_->isKilled())
        pusher_ = nullptr;
    if (!core_ || core_->isKilled()) {
        core_ = nullptr;
        getMessageServer()->sendDestroy(this, this, DestroyMessage::NORMAL);
        return;
    }
    vesk::vector4 v = getVelocity();
    if (age_ <= homingFrames) {
        const vesk::vector4 toShip = vesk::normalise(nearestPlayerPosition(getPosition()) - getPosition());
        // In a straight chase the speed settles at 12 a frame, since 12 × 0.95 + 0.6 = 12.
        v = v * 0.95f + toShip * 0.6f;
        const vesk::vector4 d = vesk::normalise(v);
        // This is the ship's direction turned 90° counter-clockwise, so a positive dot product
        // means the heading lies on that side and must turn clockwise.
        const vesk::vector4 left(-toShip.y, toShip.x, 0.0f, 0.0f);
        v = rotateZ(v, vesk::dot(d, left) > 0.0f ? -0.25f : 0.25f);
    } else {
        v += vesk::normalise(v) * 0.05f;
    }
    setVelocity(v);
    setPosition(getPosition() + getVelocity());
    if (isOffScreen(getPosition(), 150.0f))
        getMessageServer()->sendKill(this, this);
}

void RedRay::onCollide(CollideMessage* message)
{
    RedRayBase::onCollide(message);
    GameObject* other = message->getFrom();
    if (toFraction(other))
        return;
    IMessageServer* server = getMessageServer();
    life_ -= 1.0f;
    // Life starts at 3, so the third contact ends the ray before any flash, damage or bounce.
    if (!(life_ > 0.0f)) {
        server->sendDestroy(this, this, DestroyMessage::NORMAL);
        return;
    }
    getEffectHooks().flash(getPosition(), 40.0f);
    if (toPlayer(other)) {
        server->sendDamage(this, other, 3.0f, nullptr);
        server->sendDestroy(this, this, DestroyMessage::NORMAL);
    } else if (toGround(other) && !dynamic_cast<RedRay*>(other)) {
        // The mirror image about the contact plane, losing 2 %.
        const vesk::vector4 n = message->getNormal();
        // With normal (0, 1), a velocity of (3, −4) turns to (−3, −4) and leaves as (2.94, 3.92).
        setVelocity(rotateAbout(getVelocity(), 180.0f, n) * -0.98f);
    }
}

void RedRay::onAccel(AccelMessage* message)
{
    // Past HaveVelocity's own push: this one counts double.
    PolyLine<HavePosition<IGround>>::onAccel(message);
    setVelocity(getVelocity() + message->getAcceleration() * 2.0f);
    if (GameObject* from = message->getFrom()) {
        if (toPlayer(from)) {
            setGroup(newGroup());
            pusher_ = from;
        }
    }
}

} // namespace trenzel
