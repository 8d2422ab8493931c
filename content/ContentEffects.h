#pragma once
// The game's real effects behind the weapons' effect hooks: the sprites, rings and impacts of
// Effects.h, the local ship's damage flash and the blue blur. The content's game hooks hand
// these to every game.

#include "world/EffectHooks.h"

namespace trenzel {

class ContentEffects : public EffectHooks {
public:
    void flash(const vesk::vector4& p, float size) override;
    void blueParticle(const vesk::vector4& p, const vesk::vector4& velocity, float fade) override;
    void blueRing(const vesk::vector4& p) override;
    void smallRedRing(const vesk::vector4& p) override;
    void explosions(const vesk::vector4& p, int n, float scale) override;
    void cubeExplosion(const vesk::vector4& p) override;
    void bigImpact(const vesk::vector4& p) override;
    void directionalImpact(const vesk::vector4& p, const vesk::vector4& direction) override;
    GameObject* damageFlash(GameObject* ship) override;
    void raiseDamageFlash(GameObject* flash, float k) override;
    void addToBlueBlur(GameObject* object) override;
    void setBlueBlurCentre(float x, float y) override;
};

} // namespace trenzel
