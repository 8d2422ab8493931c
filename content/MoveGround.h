#pragma once
// A slab of terrain that is pushed into the field and slows to a stop: every frame it moves by
// its velocity, which then shrinks by the damping factor (a push v carries it v ÷ (1 − damping)
// in all). It has no life: weapons stop at it and only a script breaks it.

#include "content/Ground.h"
#include "world/HaveVelocity.h"

namespace trenzel {

class MoveGround : public HaveVelocity<Ground> {
public:
    using Chain = HaveVelocity<Ground>;
    static constexpr float defaultDamping = 0.98f;

    explicit MoveGround(const vesk::vector4& halfExtents, float damping = defaultDamping);
    float getDamping() const { return damping_; }

    void onUpdate(UpdateMessage* message) override;

private:
    float damping_;
};

} // namespace trenzel
