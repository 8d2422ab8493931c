#pragma once
// The stage 1 boss's core: its life is the boss's. Debris and blocks hurt it half as much again
// (the hit is sent again, × 1.5, so that the invincible mode still decides), and debris and blocks
// that touch it are destroyed. Its life running out does not break it: the boss's death sequence
// does, at its end.

#include "content/BasicEnemy.h"
#include "content/HaveInvincibleMode.h"
#include "content/stage1/Boss.h"

namespace trenzel::stage1 {

class Boss::Core : public HaveInvincibleMode<ChildEnemy> {
public:
    using Base = HaveInvincibleMode<ChildEnemy>;
    static constexpr float debrisFactor = 1.5f;

    Core();

    void onDamage(DamageMessage* message) override;
    void onCollide(CollideMessage* message) override;
    // Ignored until released for the end of the death sequence.
    void onDestroy(DestroyMessage* message) override;
    void draw() override;

    // From now on a Destroy breaks it.
    void allowDestruction() { destructible_ = true; }
    // The death glow; while set it replaces every other emission.
    void setGlow(const vesk::vector4& rgba)
    {
        glow_ = rgba;
        glowing_ = true;
    }

private:
    bool destructible_ = false;
    bool glowing_ = false;
    vesk::vector4 glow_;
};

} // namespace trenzel::stage1
