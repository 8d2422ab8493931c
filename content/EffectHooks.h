#pragma once
// Where the ship and the weapons make the effects that only show something (sparks, rings,
// explosions, impacts, the damage flash) and hand themselves to the blue blur. The effects live
// in content/ and render/; the weapons only know this interface.
//
// THE SAME HOOKS MUST RUN IN THE WINDOWED GAME AND IN THE HEADLESS RUNNER: effects are registered
// game objects, so they take ids (and impacts push debris), and a game is only the same game if
// both make the same ones. The real effects are therefore the default, installed by nothing;
// only tests replace them.

namespace vesk {
struct vector4;
} // namespace vesk

namespace trenzel {

class GameObject;

// The red full-screen flash of the ship flown on this machine.
class IDamageFlash {
public:
    virtual ~IDamageFlash() = default;
    // Raises the intensity to at least k; a weaker hit never lowers a stronger flash.
    virtual void raise(float k) = 0;
    // The flash as a game object, so that its holder can look it up by id.
    virtual GameObject* getObject() = 0;
};

class EffectHooks {
public:
    virtual ~EffectHooks() = default;
    virtual void flash(const vesk::vector4& p, float size);
    // A spark flying off along the velocity, fading by fade per frame.
    virtual void blueParticle(const vesk::vector4& p, const vesk::vector4& velocity, float fade);
    virtual void blueRing(const vesk::vector4& p);
    virtual void smallRedRing(const vesk::vector4& p);
    // n explosion sheets of the scale.
    virtual void explosions(const vesk::vector4& p, int n, float scale);
    // One cube explosion of scale 1.5.
    virtual void cubeExplosion(const vesk::vector4& p);
    virtual void bigImpact(const vesk::vector4& p);
    // The blast's impact along the unit direction.
    virtual void directionalImpact(const vesk::vector4& p, const vesk::vector4& direction);
    // A flash bound to the ship, registered with the game; null when there is none.
    virtual IDamageFlash* damageFlash(GameObject* ship);
    // The object is drawn into the blue blur this frame.
    virtual void addToBlueBlur(GameObject* object);
    // The ship's screen position, where the afterimages zoom from.
    virtual void setBlueBlurCentre(float x, float y);
};

// The installed hooks, or the game's own effects.
EffectHooks& getEffectHooks();
// Null goes back to the game's own.
void setEffectHooks(EffectHooks* hooks);

} // namespace trenzel
