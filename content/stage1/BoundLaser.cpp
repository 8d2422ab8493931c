/*
 * Moves a shot one step per update, then tests it against the solids near its new place and acts
 * by kind: debris is destroyed, ships are hurt, and enemies or ground turn it back. The collision
 * model and the trail follow the position before the tests, and draw() relies on the trail running
 * from oldest to newest.
 */
#include "content/stage1/BoundLaser.h"

#include <cmath>

#include "player/WeaponRules.h"
#include "vesk/CollisionDetector.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Message.h"

namespace trenzel::stage1 {

Boss::BoundLaser::BoundLaser(const vesk::vector4& position, const vesk::vector4& direction, GameObject* source)
    : velocity_(vesk::normalise(direction) * speed), sourceId_(source ? source->getId() : 0), model_(position, radius)
{
    velocity_.w = 0.0f;
    setPosition(position);
    getGame().registerObject(this);
}

void Boss::BoundLaser::onUpdate(UpdateMessage* message)
{
    HavePosition<IBullet>::onUpdate(message);
    IGame& game = getGame();
    IMessageServer* server = getMessageServer();
    // Looked up afresh in each update; once the source cannot be found, nothing is excepted from
    // the tests below.
    GameObject* source = sourceId_ ? game.findObject(sourceId_) : nullptr;
    setPosition(getPosition() + velocity_);
    model_.setCenter(getPosition());
    trail_.push_back(getPosition());
    if (trail_.size() > 8)
        trail_.erase(trail_.begin());

    vesk::CollisionDetector detector;
    // At most one reflection per update, though debris and ships further on in the list are still
    // dealt with.
    bool reflected = false;
    for (GameObject* o : game.getSolidsNear(getPosition(), radius, 0)) {
        if (o == source || o->isKilled())
            continue;
        Solid* solid = toSolid(o);
        if (!solid || !detector.detect(&model_, solid->getCollisionModel()))
            continue;
        if (toFraction(o)) {
            server->sendDestroy(source, o, DestroyMessage::NORMAL);
        } else if (toPlayer(o)) {
            // A ship does not spend the shot, so the damage is sent again in each update in which
            // they overlap.
            server->sendDamage(this, o, shipDamage, this);
        } else if (!reflected && (toEnemy(o) || toGround(o))) {
            // The normal points from the shot into what it hit: turn back the part going in.
            vesk::vector4 n = detector.getNormal();
            // Flattened so that a bounce leaves the speed along z as it was.
            n.z = 0.0f;
            n.w = 0.0f;
            const float along = vesk::dot(velocity_, n);
            // A shot already moving away is left alone, or an overlap lasting into the next update
            // would turn it back in.
            if (vesk::length(n) > 0.0f && along > 0.0f) {
                n = vesk::normalise(n);
                // Mirrors the velocity and keeps its length: (4, 0) against a normal of (1, 0) has
                // dot 4, loses 8 and becomes (−4, 0).
                velocity_ -= n * (2.0f * vesk::dot(velocity_, n));
                reflected = true;
                // Twenty bounces are allowed; the 21st ends the shot and skips the remaining
                // tests.
                if (++reflections_ > maxReflections) {
                    server->sendDestroy(this, this, DestroyMessage::NORMAL);
                    return;
                }
            }
        }
    }
    if (std::fabs(getPosition().z) > 50.0f || isOffScreen(getPosition(), 20.0f))
        server->sendKill(this, this);
}

} // namespace trenzel::stage1
