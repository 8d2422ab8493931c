/*
 * Steers fighters in two ways: one sets a constant velocity when bound, the other runs the states
 * dash, turn and leave in that order. The dash moves the fighter directly, while the straight
 * flight and the leaving set a velocity that Fighter::onUpdate applies. Scroll is a separate move
 * each frame, because adding it to the velocity would make it pile up.
 */
#include "content/FighterControlers.h"

#include <cmath>

#include "content/EnemyOperations.h"
#include "world/Solid.h"

namespace trenzel {

namespace {

constexpr float degree = 3.14159265358979f / 180.0f;

} // namespace

Fighter_Straight::Fighter_Straight(float speed, bool followScroll) : speed_(speed), followScroll_(followScroll) {}

// The velocity is taken from the direction once, here, so turning the fighter later does not bend
// its course.
void Fighter_Straight::setObject(GameObject* o)
{
    EnemyControler::setObject(o);
    if (Fighter* f = getObject())
        f->setVelocity(f->getDirection() * speed_);
}

void Fighter_Straight::onUpdate(UpdateMessage* message)
{
    EnemyControler::onUpdate(message);
    if (followScroll_ && getObject())
        getObject()->move(scrollInLayer());
}

Fighter_Rush::Fighter_Rush(float distance, bool followScroll)
    : EnemyControler(&Fighter_Rush::dash), distance_(distance), followScroll_(followScroll)
{
}

void Fighter_Rush::onUpdate(UpdateMessage* message)
{
    EnemyControler::onUpdate(message);
    if (followScroll_ && getObject())
        getObject()->move(scrollInLayer());
}

void Fighter_Rush::dash()
{
    Fighter* f = getObject();
    // A distance of 90 gives 30 frames. The steps are differences of a sine, so they add up to the
    // distance: the first is about 4.7, the last about 0.12.
    const int n = static_cast<int>(distance_ / 3.0f);
    const int k = getPhaseFrame();
    if (k < n) {
        const float s1 = std::sin(90.0f * degree * static_cast<float>(k + 1) / static_cast<float>(n));
        const float s0 = std::sin(90.0f * degree * static_cast<float>(k) / static_cast<float>(n));
        f->move(f->getDirection() * (distance_ * (s1 - s0)));
    }
    // Below a distance of 3, n is 0: the fighter does not move and goes on to turn after one
    // update.
    if (k + 1 >= n) {
        f->setGroup(newGroup());
        setPhase(&Fighter_Rush::turn);
    }
}

void Fighter_Rush::turn()
{
    Fighter* f = getObject();
    vesk::vector4 toward = nearestPlayerPosition(f->getPosition()) - f->getPosition();
    toward.w = 0;
    if (f->getParent())
        toward = vesk::transformDirection(f->getParentInverseMatrix(), toward);
    // A small pull towards the ship each frame bends the course gradually. A zero vector has no
    // direction to normalise, so it is skipped.
    if (vesk::length(toward) > 0.0f)
        f->setDirection(f->getDirection() + vesk::normalise(toward) * 0.1f);
    if (getPhaseFrame() + 1 >= 40)
        setPhase(&Fighter_Rush::leave);
}

// The last state: it installs no successor, so the speed keeps building up.
void Fighter_Rush::leave()
{
    Fighter* f = getObject();
    f->setVelocity(f->getVelocity() + f->getDirection() * 0.1f);
}

} // namespace trenzel
