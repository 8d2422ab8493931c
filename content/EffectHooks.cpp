#include "content/EffectHooks.h"

namespace trenzel {

namespace {

EffectHooks* installed = nullptr;

} // namespace

// The effects and the blur are not there yet: until they are, these make nothing.

void EffectHooks::flash(const vesk::vector4&, float) {}

void EffectHooks::blueParticle(const vesk::vector4&, const vesk::vector4&, float) {}

void EffectHooks::blueRing(const vesk::vector4&) {}

void EffectHooks::smallRedRing(const vesk::vector4&) {}

void EffectHooks::explosions(const vesk::vector4&, int, float) {}

void EffectHooks::cubeExplosion(const vesk::vector4&) {}

void EffectHooks::bigImpact(const vesk::vector4&) {}

void EffectHooks::directionalImpact(const vesk::vector4&, const vesk::vector4&) {}

IDamageFlash* EffectHooks::damageFlash(GameObject*) { return nullptr; }

void EffectHooks::addToBlueBlur(GameObject*) {}

void EffectHooks::setBlueBlurCentre(float, float) {}

EffectHooks& getEffectHooks()
{
    static EffectHooks own;
    return installed ? *installed : own;
}

void setEffectHooks(EffectHooks* hooks) { installed = hooks; }

} // namespace trenzel
