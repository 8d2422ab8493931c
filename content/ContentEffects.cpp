#include "content/ContentEffects.h"

#include "content/DamageFlash.h"
#include "content/Effects.h"
#include "render/BlueBlur.h"

namespace trenzel {

void ContentEffects::flash(const vesk::vector4& p, float size) { trenzel::flash(p, size); }

void ContentEffects::blueParticle(const vesk::vector4& p, const vesk::vector4& velocity, float fade)
{
    trenzel::blueParticle(p, velocity, fade);
}

void ContentEffects::blueRing(const vesk::vector4& p) { trenzel::blueRing(p); }

void ContentEffects::smallRedRing(const vesk::vector4& p) { redRingSmall(p); }

void ContentEffects::explosions(const vesk::vector4& p, int n, float scale) { trenzel::explosions(p, n, scale); }

void ContentEffects::cubeExplosion(const vesk::vector4& p) { trenzel::cubeExplosion(p); }

void ContentEffects::bigImpact(const vesk::vector4& p) { trenzel::bigImpact(p); }

void ContentEffects::directionalImpact(const vesk::vector4& p, const vesk::vector4& direction)
{
    trenzel::directionalImpact(p, direction);
}

GameObject* ContentEffects::damageFlash(GameObject* ship) { return trenzel::damageFlash(ship); }

void ContentEffects::raiseDamageFlash(GameObject* flash, float k)
{
    if (auto* f = dynamic_cast<DamageFlash*>(flash))
        f->raise(k);
}

// The blur is a registered object, made on the first request in the windowed game and the
// headless runner alike; it draws only in a windowed game with "shader" on.
void ContentEffects::addToBlueBlur(GameObject* object) { getBlueBlur()->addDrawer(object); }

void ContentEffects::setBlueBlurCentre(float x, float y) { getBlueBlur()->setCenter(x, y); }

} // namespace trenzel
