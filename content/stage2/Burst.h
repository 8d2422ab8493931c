#pragma once
// Stage 2's travelling blasts. A burst leaves its launcher along its direction at speed s, slows
// (× 0.98 a frame) and hangs burning where it stops, then fades. It burns the ships it touches,
// and a corridor block it touches is knocked away ("setVel" with −s × the burst's direction).
// Burst2 does not slow: it flies at its speed and bends towards the nearest ship while young.

#include <string>

#include "vesk/CollisionModel.h"
#include "vesk/vector4.h"
#include "world/Optional.h"

namespace trenzel::stage2 {

class Burst : public Optional {
public:
    static constexpr float damping = 0.98f;
    // The burning ball, and the smaller point that knocks blocks.
    static constexpr float radius = 20.0f;
    static constexpr float knockRadius = 10.0f;
    static constexpr float shipDamage = 0.5f;
    static constexpr int burnFrames = 150;
    static constexpr int fadeFrames = 10;

    // Registers with the current game at p, heading along the direction at speed.
    Burst(const vesk::vector4& p, const vesk::vector4& direction, float speed);

    const vesk::vector4& getVelocity() const { return velocity_; }
    const vesk::vector4& getDirection() const { return direction_; }
    float getSpeed() const { return speed_; }
    int getFrame() const { return frame_; }
    // 1 while it burns, then down to 0 over the fade.
    float getAlpha() const;

    void onUpdate(UpdateMessage* message) override;
    void draw() override;
    float getDrawPriority() override { return 5.0f; }
    std::string toString() override;

protected:
    // The velocity's change of the frame.
    virtual void steer();
    virtual const char* getTexture() const { return "burnerb.png"; }

    vesk::vector4 velocity_;
    vesk::vector4 direction_;
    float speed_;

private:
    void burn();

    int frame_ = 0;
    vesk::SimplePointCollisionModel knock_;
    vesk::SimplePointCollisionModel ball_;
};

class Burst2 : public Burst {
public:
    // Degrees a frame it may turn towards the ship, for its first turnFrames.
    static constexpr float turnRate = 0.5f;
    static constexpr int turnFrames = 80;

    Burst2(const vesk::vector4& p, const vesk::vector4& direction, float speed);

protected:
    void steer() override;
    const char* getTexture() const override { return "burner.png"; }
};

} // namespace trenzel::stage2
