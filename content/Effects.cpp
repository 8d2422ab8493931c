/*
 * Builds the visual effects by two routes. Sprites go through addSprite into the batch of their
 * own class, and the caller gets nothing back. Impacts, the shine, the damage flash and the screen
 * texts are created directly and returned as pointers.
 */
#include "content/Effects.h"

#include "content/DamageFlash.h"
#include "content/Impact.h"
#include "content/ScreenText.h"
#include "content/Shine.h"
#include "content/SpriteEffects.h"

namespace trenzel {

namespace {

// T selects both the sprite class and its batch, so the caller must name it; the constructor
// arguments are deduced and forwarded. The batch has to receive the sprite here, since no pointer
// to it leaves this function.
template <class T, class... Args>
void addSprite(Args&&... args)
{
    SpriteBatch<T>::get().add(new T(std::forward<Args>(args)...));
}

} // namespace

void flash(const vesk::vector4& p, float size) { addSprite<Flash>(p, size); }

void blueRing(const vesk::vector4& p) { addSprite<BlueRing>(p, 3.5f, 0.06f); }

// Among the three red rings, the faster one grows, the more slowly it fades.
void redRingLarge(const vesk::vector4& p) { addSprite<RedRing>(p, 8.0f, 0.02f); }

void redRingMedium(const vesk::vector4& p) { addSprite<RedRing>(p, 5.0f, 0.04f); }

void redRingSmall(const vesk::vector4& p) { addSprite<RedRing>(p, 3.5f, 0.06f); }

void explosions(const vesk::vector4& p, int n, float scale)
{
    // All n sprites start at the same point, which is why spawnExplosions passes n = 1 to scatter
    // them. Zero or a negative n makes none.
    for (int i = 0; i < n; ++i)
        addSprite<Explode>(p, scale);
}

void cubeExplosion(const vesk::vector4& p) { addSprite<CubeExplode>(p, 1.5f); }

void blueParticle(const vesk::vector4& p, const vesk::vector4& velocity, float fade)
{
    addSprite<BlueParticle>(p, velocity, fade);
}

ImpactBase* smallImpact(const vesk::vector4& p) { return new SmallImpact(p); }

ImpactBase* mediumImpact(const vesk::vector4& p) { return new MediumImpact(p); }

// EffectHooks::bigImpact drops this pointer, so the impact must not depend on its caller to keep
// it.
ImpactBase* bigImpact(const vesk::vector4& p) { return new BigImpact(p); }

ImpactBase* bossDestroyImpact(const vesk::vector4& p) { return new BossDestroyImpact(p); }

DirectionalImpact* directionalImpact(const vesk::vector4& p, const vesk::vector4& direction)
{
    return new DirectionalImpact(p, direction);
}

Shine* shine(GameObject* parent) { return new Shine(parent); }

DamageFlash* damageFlash(GameObject* ship) { return new DamageFlash(ship); }

StageResult* stageResult(int bonusBase, int maxHits, float stageScore)
{
    return new StageResult(bonusBase, maxHits, stageScore);
}

GameOver* gameOver() { return new GameOver; }

Warning* warning(const std::wstring& title) { return new Warning(title); }

} // namespace trenzel
