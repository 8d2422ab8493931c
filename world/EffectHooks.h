#pragma once
// Where the ship and the weapons make the effects that only show something (sparks, rings,
// explosions, impacts, the damage flash) and hand themselves to the blue blur. The weapons only
// know this interface; the base makes nothing. The real effects (content/ContentEffects.h) come
// with the content's game hooks, which the windowed game and the headless runner both use.
//
// THE SAME EFFECTS MUST RUN IN THE WINDOWED GAME AND IN THE HEADLESS RUNNER: effects are
// registered game objects, so they take ids (and impacts push debris), and a game is only the
// same game if both make the same ones. So they belong to the game's hooks, not to a program;
// only tests replace them.

namespace vesk {
struct vector4;
} // namespace vesk

namespace trenzel {

class GameObject;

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
    // The red flash of the ship flown on this machine, a registered game object (null: none).
    virtual GameObject* damageFlash(GameObject* ship);
    // Raises a flash made by damageFlash to at least k.
    virtual void raiseDamageFlash(GameObject* flash, float k);
    // The object is drawn into the blue blur this frame.
    virtual void addToBlueBlur(GameObject* object);
    // The ship's screen position, where the afterimages zoom from.
    virtual void setBlueBlurCentre(float x, float y);
};

// The effects installed by a test, else those of the current game's hooks, else the base.
EffectHooks& getEffectHooks();
// Null goes back to the game's own.
void setEffectHooks(EffectHooks* hooks);

} // namespace trenzel
