#pragma once
// The stage 1 boss's bouncing shot: it flies straight, reflects off enemies and terrain (its
// source excepted), destroys the debris it meets, hurts a ship it touches by 2, and is spent
// after more than 20 reflections or once it leaves the screen area.

#include <vector>

#include "content/stage1/Boss.h"
#include "vesk/CollisionModel.h"
#include "world/HavePosition.h"
#include "world/Kinds.h"

namespace trenzel::stage1 {

class Boss::BoundLaser : public HavePosition<IBullet> {
public:
    static constexpr float speed = 4.0f;
    static constexpr float radius = 5.0f;
    static constexpr int maxReflections = 20;
    static constexpr float shipDamage = 2.0f;

    // Registers with the current game at the point, flying along the direction.
    BoundLaser(const vesk::vector4& position, const vesk::vector4& direction, GameObject* source);

    const vesk::vector4& getVelocity() const { return velocity_; }
    int getReflections() const { return reflections_; }

    void onUpdate(UpdateMessage* message) override;
    void draw() override;
    float getDrawPriority() override { return 9.0f; }

private:
    vesk::vector4 velocity_;
    // By id: the source may be gone while the shot flies.
    unsigned sourceId_;
    int reflections_ = 0;
    vesk::SimplePointCollisionModel model_;
    // The last positions, for the trail.
    std::vector<vesk::vector4> trail_;
};

} // namespace trenzel::stage1
