#pragma once
// Drifting cubes: stage terrain that is shot and scored like an enemy. Each spins about an axis
// from the game's generator and its velocity dies away.

#include "content/BasicEnemy.h"
#include "world/HaveSpinAttrib.h"
#include "world/HaveVelocity.h"

namespace trenzel {

class MediumBlock : public HaveVelocity<HaveSpinAttrib<Enemy>> {
public:
    MediumBlock();
    void onUpdate(UpdateMessage* message) override;

protected:
    // Velocity × damping each frame.
    float damping_ = 0.98f;
};

} // namespace trenzel
