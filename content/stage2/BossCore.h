#pragma once
// The stage 2 boss's core and its armour ring. The core's life is the boss's; debris and blocks
// hurt it twice as much (the hit is sent again, × 2, so that the invincible mode still decides).
// Its life running out does not break it: the death sequence does, at its end. The twelve ring
// parts never lose life: every hit on them goes on to the core, doubled from debris or a block.

#include "content/BasicEnemy.h"
#include "content/HaveInvincibleMode.h"
#include "content/stage2/Boss.h"
#include "world/HaveDirection.h"

namespace trenzel::stage2 {

// What the script asks of its core.
class Boss::ICore {
public:
    virtual ~ICore() = default;
    // The death glow; while set it replaces every other emission.
    virtual void setGlow(const vesk::vector4& rgba) = 0;
    // From now on a Destroy breaks it.
    virtual void allowDestruction() = 0;
};

class Boss::Core : public ICore, public HaveInvincibleMode<HaveDirection<Enemy>> {
public:
    using Base = HaveInvincibleMode<HaveDirection<Enemy>>;
    static constexpr float debrisFactor = 2.0f;
    static constexpr float halfSize = 28.0f;

    // Registers with the current game, invincible.
    Core();

    void onDamage(DamageMessage* message) override;
    // Ignored until released for the end of the death sequence.
    void onDestroy(DestroyMessage* message) override;
    // Blue through its own diffuse colour, unless hit-flashing.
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

class Boss::CoreParts : public HaveDirection<ChildEnemy> {
public:
    using Base = HaveDirection<ChildEnemy>;
    static constexpr float life = 9999.0f;
    static constexpr float debrisFactor = 2.0f;

    // Registers with the current game, on the ring at the angle (degrees), facing outwards.
    CoreParts(GameObject* ring, float degrees, Core* core, unsigned group);

    // Everything goes on to the core.
    void onDamage(DamageMessage* message) override;
    void onUpdate(UpdateMessage* message) override;
    // With a dim amber glow of its own, so the armour reads apart from the corridor.
    void draw() override;

private:
    Core* core_;
};

} // namespace trenzel::stage2
