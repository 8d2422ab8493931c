/*
 * Answers the geometric questions the weapons share, without keeping state of its own. Screen
 * tests go through the game camera, and target searches go through the game's list of nearby
 * solids, so both need a current game.
 */
#include "player/WeaponRules.h"

#include <cmath>

#include "vesk/Camera.h"
#include "vesk/matrix44.h"
#include "world/IGame.h"
#include "world/Kinds.h"

namespace trenzel {

vesk::vector4 rotateZ(const vesk::vector4& v, float degrees)
{
    return vesk::transformDirection(vesk::rotationMatrix(degrees, 0.0f, 0.0f, 1.0f), v);
}

vesk::vector4 rotateAbout(const vesk::vector4& v, float degrees, const vesk::vector4& axis)
{
    return vesk::transformDirection(vesk::rotationMatrix(degrees, axis.x, axis.y, axis.z), v);
}

bool projectToScreen(const vesk::vector4& p, vesk::vector4& screen)
{
    return getGame().getCamera()->projectToScreen(p, screen);
}

bool isOffScreen(const vesk::vector4& p, float margin)
{
    vesk::vector4 s;
    if (!projectToScreen(p, s))
        return true;
    // With a margin of 300, x may run from -300 to 940 before the point counts as outside.
    return s.x < -margin || s.x > vesk::screenWidth + margin || s.y < -margin || s.y > vesk::screenHeight + margin;
}

bool isOnScreen(const vesk::vector4& p)
{
    vesk::vector4 s;
    if (!projectToScreen(p, s))
        return false;
    return s.x >= 0.0f && s.x <= vesk::screenWidth && s.y >= 0.0f && s.y <= vesk::screenHeight;
}

bool isSlowDebris(GameObject* o)
{
    IFraction* f = toFraction(o);
    // Exactly slowSpeed is still slow. Objects that are not debris are neither slow nor fast.
    return f && !(f->getSpeed() > IFraction::slowSpeed);
}

bool isFastDebris(GameObject* o)
{
    IFraction* f = toFraction(o);
    return f && f->getSpeed() > IFraction::slowSpeed;
}

Solid* nearestEnemy(const vesk::vector4& p, float radius)
{
    Solid* best = nullptr;
    float bestDistance = 0.0f;
    for (GameObject* o : getGame().getSolidsNear(p, radius, 0)) {
        if (!toEnemy(o) || o->isKilled())
            continue;
        const float d = vesk::length(o->getPosition() - p);
        // Distance is measured to the object's position, so a large body that merely reaches into
        // the circle does not count.
        if (d > radius)
            continue;
        if (!best || d < bestDistance) {
            best = toSolid(o);
            bestDistance = d;
        }
    }
    return best;
}

vesk::vector4 bitTravel(const vesk::vector4& start, const vesk::vector4& goal, int frame, int travel)
{
    // The sine in double, rounded once: C libraries agree on that to the bit.
    const double angle = 3.14159265358979323846 * 0.5 * frame / (travel > 0 ? travel : 1);
    // The bit starts fast and eases in: frame 10 of 20 is already at 0.707 of the way. A travel of
    // 0 counts as 1 and avoids a division by zero.
    const float s = static_cast<float>(std::sin(angle));
    vesk::vector4 p = start + (goal - start) * s;
    p.w = 1.0f;
    return p;
}

} // namespace trenzel
