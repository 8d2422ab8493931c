/*
 * Each update moves the ball first and then tests its new place against the solids around it,
 * sending messages for what it touches instead of changing those objects itself. Earlier hits are
 * not remembered, so a target is hurt again in every frame the ball overlaps it. Ground contact
 * ends the update early, before the trail and the off-screen check.
 */
#include "player/Blaster.h"

#include <vector>

#include "world/EffectHooks.h"
#include "player/WeaponRules.h"
#include "vesk/CollisionDetector.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Message.h"

namespace trenzel {

Blaster::Blaster(const vesk::vector4& position, const vesk::vector4& direction, GameObject* owner)
    : owner_(owner), direction_(vesk::normalise(direction)), model_(position, 15.0f)
{
    setPosition(position);
    getGame().registerObject(this);
}

void Blaster::onUpdate(UpdateMessage* message)
{
    HavePosition<IBullet>::onUpdate(message);
    if (owner_ && owner_->isKilled())
        owner_ = nullptr;
    ++frame_;
    // The speed grows before the move, so after ten updates it is 0.2 and the ball has covered 1.1
    // units.
    speed_ += acceleration_;
    setPosition(getPosition() + direction_ * speed_);
    model_.setCenter(getPosition());

    // Group 0 spares nobody; that is also the value once the owner is dead.
    const unsigned group = toSolid(owner_) ? toSolid(owner_)->getGroup() : 0;
    IMessageServer* server = getMessageServer();
    vesk::CollisionDetector detector;
    const std::vector<GameObject*> near = getGame().getSolidsNear(getPosition(), model_.getRadius(), 0);
    for (GameObject* o : near) {
        Solid* solid = toSolid(o);
        if (!solid || o->isKilled() || o == owner_ || (group != 0 && solid->getGroup() == group))
            continue;
        if (!detector.detect(&model_, solid->getCollisionModel()))
            continue;
        if (toFraction(o)) {
            vesk::vector4 n = detector.getNormal();
            // Flattened before normalising, so debris is pushed within the plane and at full
            // strength.
            n.z = 0.0f;
            server->sendAccel(this, o, vesk::normalise(n) * 0.2f);
        } else if (toGround(o)) {
            server->sendDestroy(this, this, DestroyMessage::NORMAL);
            return;
        } else {
            server->sendDamage(owner_, o, 1.0f, this);
        }
    }

    if (frame_ % 5 == 0)
        getEffectHooks().cubeExplosion(getPosition());
    if (isOffScreen(getPosition(), 20.0f))
        server->sendKill(this, this);
}

void Blaster::onDestroy(DestroyMessage* message)
{
    HavePosition<IBullet>::onDestroy(message);
    for (int i = 0; i < 3; ++i)
        getEffectHooks().cubeExplosion(getPosition());
}

} // namespace trenzel
