#pragma once
// A slab of terrain that is pushed into the field and slows to a stop: every frame it moves by
// its velocity, which then shrinks by the damping factor.

#include "content/Ground.h"
#include "world/HaveVelocity.h"

namespace trenzel {

class MoveGround : public HaveVelocity<Ground> {
public:
    static constexpr float defaultDamping = 0.98f;

    explicit MoveGround(const vesk::vector4& halfExtents, float damping = defaultDamping);
    float getDamping() const { return damping_; }

private:
    float damping_;
};

} // namespace trenzel
