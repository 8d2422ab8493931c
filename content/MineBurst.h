#pragma once
// A burning ball left by burst mines and missiles: for its duration it burns every solid but
// debris that touches it, then fades out and goes.

#include "vesk/CollisionModel.h"
#include "vesk/vector4.h"
#include "world/HavePosition.h"
#include "world/Kinds.h"

namespace trenzel {

class MineBurst : public HavePosition<IBullet> {
public:
    static constexpr float damagePerFrame = 0.5f;
    static constexpr int fadeFrames = 5;

    // Registers with the current game; burns on its frames 1 to duration, fades over the next
    // five and kills itself on the last of them.
    MineBurst(const vesk::vector4& centre, float radius, int duration);

    float getRadius() const { return model_.getRadius(); }
    int getDuration() const { return duration_; }
    int getFrame() const { return frame_; }
    // 1 while it burns, then down by a fifth a frame.
    float getAlpha() const;

    void onUpdate(UpdateMessage* message) override;
    // "burnerb.png" pulsing about 1.5 × radius.
    void draw() override;
    float getDrawPriority() override { return 5.0f; }

private:
    int duration_;
    int frame_ = 0;
    vesk::SimplePointCollisionModel model_;
};

} // namespace trenzel
