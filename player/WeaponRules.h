#pragma once
// What the ship and every weapon share: turns in the screen plane, the 640 × 480 screen the
// world is projected on, targets by distance, and the debris that pierce rules tell apart.
// Everything here reads the game during the step and draws nothing.

#include "vesk/vector4.h"

namespace trenzel {

class GameObject;
class Solid;

// v turned counter-clockwise about z (negative degrees turn clockwise).
vesk::vector4 rotateZ(const vesk::vector4& v, float degrees);
// v turned about the axis by the degrees.
vesk::vector4 rotateAbout(const vesk::vector4& v, float degrees, const vesk::vector4& axis);

// The point on the 640 × 480 screen (y downward) through the game camera's last view; false
// when it cannot be projected.
bool projectToScreen(const vesk::vector4& p, vesk::vector4& screen);
// Whether the point lies more than margin units outside the screen (or cannot be projected).
bool isOffScreen(const vesk::vector4& p, float margin);
// Whether the point lies on the screen, edges included.
bool isOnScreen(const vesk::vector4& p);

// Debris that a piercing weapon passes through (at most IFraction::slowSpeed per frame).
bool isSlowDebris(GameObject* o);
// Debris too fast to pierce.
bool isFastDebris(GameObject* o);

// The nearest solid with the enemy bit within radius of p (the first in id order on ties), or
// null.
Solid* nearestEnemy(const vesk::vector4& p, float radius);
// Where a bit travelling from start to goal in travel frames is at the frame: start + (goal −
// start) × sin(90° × frame ÷ travel).
vesk::vector4 bitTravel(const vesk::vector4& start, const vesk::vector4& goal, int frame, int travel);

} // namespace trenzel
