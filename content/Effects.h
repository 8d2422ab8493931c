#pragma once
// The factories of the effects that only show something. Positions are points (w = 1). Sprite
// effects belong to their class's drawer; the others are registered game objects, returned for
// callers that keep them.

#include <string>

#include "vesk/vector4.h"

namespace trenzel {

class DamageFlash;
class DirectionalImpact;
class GameObject;
class GameOver;
class ImpactBase;
class Shine;
class StageResult;
class Warning;

void flash(const vesk::vector4& p, float size);
// Size 0, growth 3.5, fade 0.06.
void blueRing(const vesk::vector4& p);
// Growth 8 / 5 / 3.5, fade 0.02 / 0.04 / 0.06.
void redRingLarge(const vesk::vector4& p);
void redRingMedium(const vesk::vector4& p);
void redRingSmall(const vesk::vector4& p);
// n explosion sheets of the scale.
void explosions(const vesk::vector4& p, int n, float scale);
// One cube explosion of scale 1.5.
void cubeExplosion(const vesk::vector4& p);
// A spark flying along the velocity and fading by fade a frame.
void blueParticle(const vesk::vector4& p, const vesk::vector4& velocity, float fade);

ImpactBase* smallImpact(const vesk::vector4& p);
ImpactBase* mediumImpact(const vesk::vector4& p);
ImpactBase* bigImpact(const vesk::vector4& p);
ImpactBase* bossDestroyImpact(const vesk::vector4& p);
// The blast's impact along the direction.
DirectionalImpact* directionalImpact(const vesk::vector4& p, const vesk::vector4& direction);

Shine* shine(GameObject* parent);
// The flash of the ship flown on this machine.
DamageFlash* damageFlash(GameObject* ship);
// Called by the game: the bonus goes to the score at once.
StageResult* stageResult(int bonusBase, int maxHits, float stageScore);
GameOver* gameOver();
Warning* warning(const std::wstring& title);

} // namespace trenzel
