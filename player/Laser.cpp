/*
 * The beam is traced anew in every update: onUpdate lets the base classes place it, lengthens it
 * and has trace step along it, testing a point with the beam's radius at each step. What stops the
 * beam also cuts its stored length, so once the obstacle goes the beam grows on from there. A
 * fading beam is still traced but sends no more hits.
 */
#include "player/Laser.h"

#include <algorithm>

#include "world/EffectHooks.h"
#include "player/WeaponRules.h"
#include "vesk/CollisionDetector.h"
#include "vesk/CollisionModel.h"
#include "vesk/matrix44.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Message.h"

namespace trenzel {

namespace {

bool withinRange(const vesk::vector4& p)
{
    return p.x >= -1000.0f && p.x <= 1000.0f && p.y >= -1000.0f && p.y <= 1000.0f && p.z >= -1000.0f &&
           p.z <= 1000.0f;
}

} // namespace

Laser::Laser(GameObject* emitter, GameObject* owner) : owner_(owner)
{
    setParent(emitter);
    getGame().registerObject(this);
}

void Laser::onConstruct(ConstructMessage* message)
{
    HaveTexture<HaveParent<HavePosition<IBullet>>>::onConstruct(message);
    getEffectHooks().blueRing(getPosition());
}

void Laser::trace()
{
    points_.clear();
    hits_.clear();
    const vesk::vector4 origin = getPosition();
    const vesk::vector4 axis = vesk::normalise(vesk::transformDirection(getMatrix(), vesk::vector4(1.0f, 0.0f, 0.0f)));
    points_.push_back(origin);
    // Steps are one radius apart: a length of 30 with radius 5 gives six points after the origin,
    // and a remainder shorter than a radius is left out.
    const int steps = static_cast<int>(length_ / radius_);
    IMessageServer* server = getMessageServer();
    EffectHooks& effects = getEffectHooks();
    vesk::CollisionDetector detector;
    int hits = 0;
    for (int k = 1; k <= steps; ++k) {
        vesk::vector4 p = origin + axis * (radius_ * static_cast<float>(k));
        p.w = 1.0f;
        if (!withinRange(p))
            break;
        points_.push_back(p);
        const vesk::SimplePointCollisionModel probe(p, radius_);
        bool ended = false;
        const std::vector<GameObject*> near = getGame().getSolidsNear(p, radius_, 0);
        for (GameObject* o : near) {
            Solid* solid = toSolid(o);
            if (!solid || o->isKilled() || o == owner_)
                continue;
            if (ownerGroup_ != 0 && solid->getGroup() == ownerGroup_)
                continue;
            // A thing wide enough to span several steps counts once per trace; the list is emptied
            // at the next trace, so it is hurt again each frame.
            if (std::find(hits_.begin(), hits_.end(), o->getId()) != hits_.end())
                continue;
            if (!detector.detect(&probe, solid->getCollisionModel()))
                continue;
            hits_.push_back(o->getId());
            ++hits;
            if (!fading_) {
                effects.flash(detector.getPosition(), 2.0f * radius_ + 5.0f);
                server->sendCollide(this, o, detector.getPosition(), detector.getNormal(), detector.getDepth());
                server->sendDamage(owner_, o, damage_, this);
            }
            // With pierce_ at 2 the beam passes two slow cubes and ends at the third; anything
            // else ends it at once. The inner loop goes on, so other things at the same step are
            // hit too.
            if (hits > pierce_ || !isSlowDebris(o))
                ended = true;
        }
        if (ended) {
            length_ = radius_ * static_cast<float>(k);
            break;
        }
    }
}

void Laser::onUpdate(UpdateMessage* message)
{
    // The templates place it at its emitter.
    HaveTexture<HaveParent<HavePosition<IBullet>>>::onUpdate(message);
    // The last known group is kept after the owner's death, so its companions still do not cut the
    // fading beam.
    if (owner_ && !owner_->isKilled())
        if (Solid* solid = toSolid(owner_))
            ownerGroup_ = solid->getGroup();
    length_ += growth_;
    trace();
    if (fading_) {
        // Starting from 1.0, it takes about 40 updates to fall below 0.2.
        alpha_ -= 0.02f;
        if (alpha_ < 0.2f)
            getMessageServer()->sendDestroy(this, this, DestroyMessage::NORMAL);
    }
    // Checked after the trace, so a beam not yet fading still does its damage in the update that
    // finds its owner dead.
    if (owner_ && owner_->isKilled()) {
        owner_ = nullptr;
        startFading();
    }
    getEffectHooks().addToBlueBlur(this);
}

} // namespace trenzel
