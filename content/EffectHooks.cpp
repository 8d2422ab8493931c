#include "content/EffectHooks.h"

#include "content/DamageFlash.h"
#include "content/Effects.h"
#include "render/BlueBlur.h"

namespace trenzel {

namespace {

EffectHooks* installed = nullptr;

} // namespace

void EffectHooks::flash(const vesk::vector4& p, float size) { trenzel::flash(p, size); }

void EffectHooks::blueParticle(const vesk::vector4& p, const vesk::vector4& velocity, float fade)
{
    trenzel::blueParticle(p, velocity, fade);
}

void EffectHooks::blueRing(const vesk::vector4& p) { trenzel::blueRing(p); }

void EffectHooks::smallRedRing(const vesk::vector4& p) { redRingSmall(p); }

void EffectHooks::explosions(const vesk::vector4& p, int n, float scale) { trenzel::explosions(p, n, scale); }

void EffectHooks::cubeExplosion(const vesk::vector4& p) { trenzel::cubeExplosion(p); }

void EffectHooks::bigImpact(const vesk::vector4& p) { trenzel::bigImpact(p); }

void EffectHooks::directionalImpact(const vesk::vector4& p, const vesk::vector4& direction)
{
    trenzel::directionalImpact(p, direction);
}

GameObject* EffectHooks::damageFlash(GameObject* ship) { return trenzel::damageFlash(ship); }

void EffectHooks::raiseDamageFlash(GameObject* flash, float k)
{
    if (auto* f = dynamic_cast<DamageFlash*>(flash))
        f->raise(k);
}

// The blur is a registered object, made on the first request in the windowed game and the
// headless runner alike; it draws only in a windowed game with "shader" on.
void EffectHooks::addToBlueBlur(GameObject* object) { getBlueBlur()->addDrawer(object); }

void EffectHooks::setBlueBlurCentre(float x, float y) { getBlueBlur()->setCenter(x, y); }

EffectHooks& getEffectHooks()
{
    static EffectHooks own;
    return installed ? *installed : own;
}

void setEffectHooks(EffectHooks* hooks) { installed = hooks; }

} // namespace trenzel
