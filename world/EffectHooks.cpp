/*
 * Supplies effect calls that do nothing and chooses which object receives the ones callers make.
 * getEffectHooks() asks the installed override first, then the current game's hooks, then a shared
 * do-nothing object, so a caller needs no null check. The override is a plain pointer that is not
 * owned or deleted here.
 */
#include "world/EffectHooks.h"

#include "world/Game.h"
#include "world/GameHooks.h"
#include "world/IGame.h"

namespace trenzel {

namespace {

EffectHooks* installed = nullptr;

} // namespace

void EffectHooks::flash(const vesk::vector4&, float) {}

void EffectHooks::blueParticle(const vesk::vector4&, const vesk::vector4&, float) {}

void EffectHooks::blueRing(const vesk::vector4&) {}

void EffectHooks::smallRedRing(const vesk::vector4&) {}

void EffectHooks::explosions(const vesk::vector4&, int, float) {}

void EffectHooks::cubeExplosion(const vesk::vector4&) {}

void EffectHooks::bigImpact(const vesk::vector4&) {}

void EffectHooks::directionalImpact(const vesk::vector4&, const vesk::vector4&) {}

GameObject* EffectHooks::damageFlash(GameObject*) { return nullptr; }

void EffectHooks::raiseDamageFlash(GameObject*, float) {}

void EffectHooks::addToBlueBlur(GameObject*) {}

void EffectHooks::setBlueBlurCentre(float, float) {}

EffectHooks& getEffectHooks()
{
    static EffectHooks none;
    if (installed)
        return *installed;
    // The cast gives null both without a current game and for a current game of another type.
    if (auto* game = dynamic_cast<Game*>(getCurrentGame()))
        return game->getHooks().getEffects();
    return none;
}

void setEffectHooks(EffectHooks* hooks) { installed = hooks; }

} // namespace trenzel
