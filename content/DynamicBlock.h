#pragma once
// Stage 3's falling blocks. Each falls with a constant acceleration of 0.025 a frame straight
// down in the world, whichever way the layer it hangs under is turned or turning: its velocity
// is kept in world terms and turned into the layer's frame only to move. A ship's blast throws
// it; thrown fast, the first solid it runs into (an enemy or terrain, not debris or a ship) takes
// its impact damage to the thrower's credit.
//
// DynamicBlock: a 50-unit cube that breaks on its impact. PillerBlock: a tall pillar, heavy to
// throw, that is not stopped by what it hits and goes on hurting it while they touch.

#include <string>

#include "content/BasicEnemy.h"
#include "world/HaveVelocity.h"

namespace trenzel {

class IPlayer;

class FallingBlock : public HaveVelocity<Enemy> {
public:
    using Base = HaveVelocity<Enemy>;
    static constexpr float gravity = 0.025f;
    // A push at least this strong from a ship throws the block (a blast pushes by 8.5 or more).
    static constexpr float throwPush = 4.0f;
    // Thrown and at least this fast, it hurts what it hits.
    static constexpr float impactSpeed = 2.0f;

    // Pushes are world terms here, as the velocity is: no turning into the layer.
    void accelerate(const vesk::vector4& d) override;
    void onAccel(AccelMessage* message) override;
    void onUpdate(UpdateMessage* message) override;
    void onCollide(CollideMessage* message) override;
    std::string toString() override;

    float getImpactDamage() const { return impactDamage_; }
    // The ship that threw it, while that ship lives.
    IPlayer* getThrower();

protected:
    FallingBlock(const vesk::Box& box, float life, float chargeAward, float impactDamage, bool breaksOnImpact);

private:
    float impactDamage_;
    bool breaksOnImpact_;
    bool broken_ = false;
    // By id: the ship may be gone by the time the block lands.
    unsigned throwerId_ = 0;
};

class DynamicBlock : public FallingBlock {
public:
    static constexpr float halfSize = 25;
    DynamicBlock();
};

class PillerBlock : public FallingBlock {
public:
    static constexpr float halfWidth = 20;
    static constexpr float halfHeight = 90;
    PillerBlock();
};

} // namespace trenzel
