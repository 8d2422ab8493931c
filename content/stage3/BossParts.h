#pragma once
// The stage 3 boss's parts: the core and the guards on their two rings.
// The core and the guards take nothing from the ship's lasers and rays; a guard passes 0.9 of any
// other hit on to the core in its own name. Debris and breakable cells that touch the core are
// destroyed. The core's life running out does not break it: the death sequence does, at its end.

#include "content/BasicEnemy.h"
#include "content/HaveInvincibleMode.h"
#include "content/stage3/Boss.h"
#include "world/HaveDirection.h"
#include "world/HaveSpinAttrib.h"
#include "world/Layer.h"

namespace trenzel::stage3 {

// Whether a hit came from the ship's lock-on laser or a homing ray.
bool isLaserOrRay(DamageMessage* message);

class Boss::ICore {
public:
    virtual ~ICore() = default;
    // The death glow; while set it replaces every other emission.
    virtual void setGlow(const vesk::vector4& rgba) = 0;
    // From now on a Destroy breaks it.
    virtual void allowDestruction() = 0;
};

class Boss::Core : public ICore, public HaveSpinAttrib<HaveInvincibleMode<HaveDirection<Enemy>>> {
public:
    using Base = HaveSpinAttrib<HaveInvincibleMode<HaveDirection<Enemy>>>;
    static constexpr float halfSize = 12.5f;
    static constexpr float spin = 0.3f;

    // Registers with the current game, on the body, invincible.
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

private:
    bool destructible_ = false;
    bool glowing_ = false;
    vesk::vector4 glow_;
};

class Boss::Guard : public ChildEnemy {
public:
    static constexpr float life = 9999.0f;
    static constexpr float passOn = 0.9f;
    static constexpr float halfSize = 10.0f;

    // Registers with the current game, on the ring at the angle (degrees) and radius.
    Guard(GameObject* ring, float degrees, float radius, Core* core, unsigned group, bool outer);

    void onUpdate(UpdateMessage* message) override;
    // Never its own loss: 0.9 goes on to the core, lasers and rays are ignored.
    void onDamage(DamageMessage* message) override;
    void draw() override;
    bool isOuter() const { return outer_; }

private:
    Core* core_;
    bool outer_;
};

// The inner ring, and the outer one that spins the other way.
class Boss::GuardLayer : public HaveSpinAttrib<ChildLayer> {
public:
    explicit GuardLayer(GameObject* body, float spin);
};

class Boss::GuardLayer2 : public HaveSpinAttrib<ChildLayer> {
public:
    explicit GuardLayer2(GameObject* body, float spin);
};

} // namespace trenzel::stage3
