#pragma once
// A homing ray of the ship's volley: it curves onto its target, retargets the nearest enemy
// when its target dies, and ends at its first hit (slow debris only wears it down).

#include "vesk/CollisionModel.h"
#include "vesk/vector4.h"
#include "world/HavePosition.h"
#include "world/Kinds.h"
#include "world/PolyLine.h"

namespace trenzel {

class Ray : public PolyLine<HavePosition<IBullet>> {
public:
    static constexpr int maxAge = 240;

    // Registers with the game.
    Ray(const vesk::vector4& start, GameObject* owner, const vesk::vector4& velocity, GameObject* target);

    void onUpdate(UpdateMessage* message) override;
    void onDamage(DamageMessage* message) override;
    void onKill(KillMessage* message) override;
    float getDrawPriority() override { return 9.0f; }
    void draw() override;

    GameObject* getOwner() const { return owner_; }
    GameObject* getTarget() const { return target_; }
    const vesk::vector4& getVelocity() const { return velocity_; }
    // The velocity it was fired with.
    const vesk::vector4& getLaunchVelocity() const { return launchVelocity_; }
    float getLife() const { return life_; }
    int getAge() const { return age_; }

private:
    void retarget();
    void home();
    void collide();

    GameObject* owner_;
    GameObject* target_;
    vesk::vector4 velocity_;
    vesk::vector4 launchVelocity_;
    float life_ = 3.0f;
    int age_ = 0;
    vesk::SimplePointCollisionModel model_;
};

} // namespace trenzel
