#pragma once
// The last boss's core and its armour. The core takes no hit from the ship's lasers and rays nor
// from enemy beams; what touches it decides the rest: debris breaks on it, a block breaks and
// hurts it, and its own pendulums, laser bars and red rays (once a blast has turned them) are
// used up on it for 250, 200 and 20. Each of those counts once, though its contact may be
// reported again before it is gone. Its life running out does not break it: the death sequence
// does, at its end, with the boss's impact. The armour blocks never lose life: they pass 0.9 of
// every hit the core would take on to it, in their own name.

#include <set>

#include "content/BasicEnemy.h"
#include "content/HaveInvincibleMode.h"
#include "content/stage5/Boss.h"
#include "world/HaveSpinAttrib2.h"

namespace trenzel::stage5 {

// Whether the hit came from the ship's lock-on laser, a homing ray or an enemy beam.
bool isBeam(DamageMessage* message);

class Boss::ICore {
public:
    virtual ~ICore() = default;
    // The death glow; while set it replaces every other emission.
    virtual void setGlow(const vesk::vector4& rgba) = 0;
    // From now on a Destroy breaks it.
    virtual void allowDestruction() = 0;
};

class Boss::Core : public ICore, public HaveSpinAttrib2<HaveInvincibleMode<Enemy>> {
public:
    using Base = HaveSpinAttrib2<HaveInvincibleMode<Enemy>>;
    static constexpr float halfSize = 30.0f;
    static constexpr float tumble = 0.7f;
    static constexpr float pendulumDamage = 250.0f;
    static constexpr float laserBarDamage = 200.0f;
    static constexpr float redRayDamage = 20.0f;
    static constexpr float mediumBlockDamage = 20.0f;
    static constexpr float largeBlockDamage = 40.0f;

    // Registers with the current game, on the body, with its invincible mode off.
    explicit Core(GameObject* body);

    void onDamage(DamageMessage* message) override;
    void onCollide(CollideMessage* message) override;
    void onDestroy(DestroyMessage* message) override;
    void draw() override;

    void setGlow(const vesk::vector4& rgba) override
    {
        glow_ = rgba;
        glowing_ = true;
    }
    void allowDestruction() override { destructible_ = true; }
    bool isGlowing() const { return glowing_; }
    const vesk::vector4& getGlow() const { return glow_; }

private:
    // Uses up what touched it: destroyed as told, and the damage in its name, once.
    void useUp(GameObject* other, int destroyFlags, float damage);

    bool destructible_ = false;
    bool glowing_ = false;
    vesk::vector4 glow_;
    // Ids of what has been used up on it (ids are never reused).
    std::set<unsigned> usedUp_;
};

class Boss::CoreParts : public ChildEnemy {
public:
    static constexpr float life = 9999.0f;
    static constexpr float passOn = 0.9f;
    static constexpr float halfSize = 15.0f;

    // Registers with the current game, on the ring layer at the angle (degrees).
    CoreParts(GameObject* layer, float degrees, Core* core, unsigned group);

    void onUpdate(UpdateMessage* message) override;
    // Never its own loss: 0.9 goes on to the core, beams are ignored.
    void onDamage(DamageMessage* message) override;
    void draw() override;

    void setGlow(const vesk::vector4& rgba)
    {
        glow_ = rgba;
        glowing_ = true;
    }

private:
    Core* core_;
    bool glowing_ = false;
    vesk::vector4 glow_;
};

} // namespace trenzel::stage5
