#pragma once
// An enemy fire ball that speeds up along its direction: it hurts ships and enemies of other
// groups as it passes, shoves debris aside and stops only at ground.

#include "vesk/CollisionModel.h"
#include "vesk/vector4.h"
#include "world/HavePosition.h"
#include "world/Kinds.h"

namespace trenzel {

class Blaster : public HavePosition<IBullet> {
public:
    // Registers with the game.
    Blaster(const vesk::vector4& position, const vesk::vector4& direction, GameObject* owner);

    void onUpdate(UpdateMessage* message) override;
    void onDestroy(DestroyMessage* message) override;
    void draw() override;
    float getDrawPriority() override { return 9.0f; }

    GameObject* getOwner() const { return owner_; }
    const vesk::vector4& getDirection() const { return direction_; }
    float getSpeed() const { return speed_; }
    int getFrame() const { return frame_; }

private:
    GameObject* owner_;
    vesk::vector4 direction_;
    float speed_ = 0.0f;
    float acceleration_ = 0.02f;
    int frame_ = 0;
    vesk::SimplePointCollisionModel model_;
};

} // namespace trenzel
