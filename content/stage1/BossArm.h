#pragma once
// The stage 1 boss's arms: a layer with an upper and a lower half, placed at ±opening in y, and
// six solid, glowing arm pieces on them, three per half, that close in on the field.

#include <array>

#include "content/Ground.h"
#include "content/stage1/Boss.h"
#include "world/Layer.h"

namespace trenzel::stage1 {

class Boss::Arm : public ChildGround {
public:
    // Registers with the current game, on the half, with the box about the position.
    Arm(GameObject* half, const vesk::vector4& position, const vesk::vector4& halfSize, unsigned group);
};

class Boss::ArmLayer : public ChildLayer {
public:
    // Registers with the current game, on the parent, with both halves at ±opening.
    ArmLayer(GameObject* parent, float opening);

    // 0 upper, 1 lower; null once that half is gone.
    ChildLayer* getHalf(int i) const { return halves_[i]; }
    float getOpening() const { return opening_; }
    void setOpening(float opening);
    void onUpdate(UpdateMessage* message) override;

private:
    std::array<ChildLayer*, 2> halves_{};
    float opening_;
};

} // namespace trenzel::stage1
