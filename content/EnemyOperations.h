#pragma once
// What enemies, bosses and stage scripts share: finding ships, clearing the field, contact
// damage, easing curves, and what a destroyed body leaves behind. Every difficulty-dependent
// constant here is a table of five, indexed by mode.

#include "vesk/Box.h"
#include "vesk/matrix44.h"
#include "vesk/vector4.h"
#include "world/ByMode.h"
#include "world/NearestPlayer.h"

namespace trenzel {

class GameObject;
class IPlayer;

// Debris per 37.5³ of volume, and the damage a fast cube deals on impact.
extern const ByMode<float> debrisPerVolume;
extern const ByMode<float> debrisImpactDamage;
constexpr float debrisUnitVolume = 37.5f * 37.5f * 37.5f;
constexpr float explosionUnitVolume = 8000.0f;

// The current game's mode, 0 "light" to 4 "future".
int currentMode();

// trunc(volume ÷ 37.5³ × k of the mode), trunc(volume ÷ 8000).
int debrisCountFor(float volume, int mode);
int explosionCountFor(float volume);

// Every live ship invulnerable for the given frames.
void allPlayersInvincible(int frames);
// Destroy without debris to every object with the enemy bit.
void destroyAllEnemies();
// self wears down while it presses against terrain or another enemy (not debris): when other
// is such a solid, self receives Damage amount from it.
void contactDamage(GameObject* self, GameObject* other, float amount);

// 0.5 − 0.5 cos(180° t): 0 to 1 for t from 0 to 1; easeOut = 1 − easeIn.
float easeIn(float t);
float easeOut(float t);

// n debris cubes at uniform points of the box (drawn from the game's generator), placed by the
// transform.
void spawnDebris(int n, const vesk::Box& box, const vesk::matrix44& transform);
// n explosion sprites of the scale at random points of the box (looks only: the visual
// generator), placed by the transform.
void spawnExplosions(const vesk::Box& box, const vesk::matrix44& transform, int n, float scale);

} // namespace trenzel
