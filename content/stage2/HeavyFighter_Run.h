#pragma once
// Stage 2's heavy fighter of the boss's corridor: it comes out from behind the boss in one lane
// of the corridor (upper or lower), settles in front of it, throws a burst at the nearest ship
// from each side part that is left, twice, and then runs the corridor's lane to the left,
// faster and faster, and is gone. The other lane stays free for the ships. Its outer arm grinds
// along the corridor's blocks and may wear off into debris on the way.

#include "content/HeavyFighter.h"

namespace trenzel::stage2 {

class HeavyFighter_Run : public HeavyFighter_Controler<HeavyFighter_Run> {
public:
    // Frames of the glide in; it starts this far behind the field's plane.
    static constexpr int enterFrames = 150;
    static constexpr float enterDepth = -80.0f;
    // Where it waits, in x, and the frames of its wait (bursts at its frames 30 and 90).
    static constexpr float waitX = 60.0f;
    static constexpr int waitFrames = 120;
    static constexpr float burstSpeed = 5.0f;
    // The run: its speed grows by this each frame up to the top; past endX it is gone.
    static constexpr float runAcceleration = 0.06f;
    static constexpr float topSpeed = 7.0f;
    static constexpr float endX = -750.0f;

    // In the lane at y; placed and turned to the left when bound.
    explicit HeavyFighter_Run(float laneY);
    void setObject(GameObject* o) override;

    int getBursts() const { return bursts_; }
    float getSpeed() const { return speed_; }

private:
    void enter();
    void wait();
    void run();

    float laneY_;
    vesk::vector4 start_;
    int bursts_ = 0;
    float speed_ = 0.0f;
};

} // namespace trenzel::stage2
