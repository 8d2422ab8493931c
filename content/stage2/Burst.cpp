/*
 * Moves a blast through a burning time and a short fade, after which it removes itself. Each
 * update lets a virtual steering step change the velocity, moves the blast and its two collision
 * points, and then, while it still burns, tests nearby solids. The base blast only slows down; the
 * derived one replaces that step with a limited turn, so it keeps its full speed.
 */
#include "content/stage2/Burst.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/GlowSprite.h"
#include "content/SpriteEffects.h"
#include "content/stage2/LGround.h"
#include "vesk/CollisionDetector.h"
#include "vesk/Random.h"
#include "world/DebugText.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Kinds.h"
#include "world/NearestPlayer.h"

namespace trenzel::stage2 {

namespace {

vesk::vector4 flat(const vesk::vector4& v)
{
    vesk::vector4 d(v.x, v.y, 0.0f, 0.0f);
    return vesk::length(d) > 0.0f ? vesk::normalise(d) : vesk::vector4(-1.0f, 0.0f, 0.0f, 0.0f);
}

} // namespace

Burst::Burst(const vesk::vector4& p, const vesk::vector4& direction, float speed)
    : direction_(flat(direction)), speed_(speed), knock_(p, knockRadius), ball_(p, radius)
{
    velocity_ = direction_ * speed;
    setPosition(vesk::vector4(p.x, p.y, p.z, 1.0f));
}

float Burst::getAlpha() const
{
    if (frame_ <= burnFrames)
        return 1.0f;
    return std::max(1.0f - static_cast<float>(frame_ - burnFrames) / fadeFrames, 0.0f);
}

// Damping comes before the move, so the total travel stays below 0.98 / 0.02 = 49 times the launch
// speed: under 441 for a burst launched at 9.
void Burst::steer() { velocity_ *= damping; }

void Burst::onUpdate(UpdateMessage* message)
{
    Optional::onUpdate(message);
    ++frame_;
    if (frame_ == 1) {
        // The launch's puff, thrown back the way it came (looks only).
        auto* puff = new CubeExplode(getPosition(), 1.5f);
        puff->setVelocity(direction_ * (-0.25f * speed_ * (0.5f + vesk::visualRandom())));
        SpriteBatch<CubeExplode>::get().add(puff);
    }
    if (frame_ >= burnFrames + fadeFrames) {
        getMessageServer()->sendKill(this, this);
        return;
    }
    steer();
    setPosition(getPosition() + velocity_);
    // Both points keep their own centres and must follow the move before burn() runs, or hits
    // would be tested at the previous frame's place.
    knock_.setCenter(getPosition());
    ball_.setCenter(getPosition());
    if (frame_ <= burnFrames)
        burn();
}

void Burst::burn()
{
    IGame& game = getGame();
    IMessageServer* server = getMessageServer();
    vesk::CollisionDetector detector;
    // A copy: the query's list is the thread's and lasts only until its next query.
    const std::vector<GameObject*> near = game.getSolidsNear(getPosition(), radius, 0);
    for (GameObject* o : near) {
        Solid* solid = toSolid(o);
        if (!solid || o->isKilled())
            continue;
        if (toPlayer(o)) {
            // Sent again on every burning frame of contact, so ten frames of touching send 5
            // damage in all.
            if (detector.detect(&ball_, solid->getCollisionModel()))
                server->sendDamage(this, o, shipDamage, this);
        } else if (dynamic_cast<VBoundBlock*>(o)) {
            // The launch speed is used, not the damped velocity: a burst launched left at 9 sends
            // a block 9 to the right even when it has almost stopped.
            if (detector.detect(&knock_, solid->getCollisionModel()))
                server->sendCall(this, o, "setVel", boost::any(direction_ * -speed_));
        }
    }
}

void Burst::draw()
{
    const double radians = static_cast<double>(frame_) * 41.0 * 3.14159265358979323846 / 180.0;
    const float size = 1.5f * radius * (1.0f + 0.15f * static_cast<float>(std::sin(radians)));
    drawGlowSprite(getTexture(), getPosition(), size, static_cast<float>(frame_) * 7.0f, getAlpha());
}

std::string Burst::toString()
{
    return Optional::toString() + debugText("vel: %.2f, %.2f, %.2f\n", velocity_.x, velocity_.y, velocity_.z) +
           debugText("frame: %d\n", frame_);
}

Burst2::Burst2(const vesk::vector4& p, const vesk::vector4& direction, float speed) : Burst(p, direction, speed) {}

void Burst2::steer()
{
    // Turning on frames 1 to 80 at up to 0.5 degrees bends the path by 40 degrees at most; after
    // that the last velocity stays.
    if (getFrame() > turnFrames)
        return;
    const vesk::vector4 here = getPosition();
    vesk::vector4 to = nearestPlayerPosition(here) - here;
    to.z = 0.0f;
    to.w = 0.0f;
    if (!(vesk::length(to) > 0.0f))
        return;
    to = vesk::normalise(to);
    // Turn by at most the rate, towards the side the ship is on.
    const float cross = direction_.x * to.y - direction_.y * to.x;
    const float dot = direction_.x * to.x + direction_.y * to.y;
    // The signed angle from the heading to the ship. Heading left with the ship straight above
    // gives cross -1 and dot 0, so -90 degrees, clamped to -0.5, which tilts the heading slightly
    // upwards.
    const float wanted = static_cast<float>(std::atan2(cross, dot) * 180.0 / 3.14159265358979323846);
    const float turn = std::clamp(wanted, -turnRate, turnRate);
    const double r = static_cast<double>(turn) * 3.14159265358979323846 / 180.0;
    const float c = static_cast<float>(std::cos(r));
    const float s = static_cast<float>(std::sin(r));
    direction_ = vesk::vector4(direction_.x * c - direction_.y * s, direction_.x * s + direction_.y * c, 0.0f, 0.0f);
    velocity_ = direction_ * speed_;
}

} // namespace trenzel::stage2
