#pragma once
// A burst mine that does not home: it flies straight at a steady speed and bounces off the edges
// of the field, flashing at each bounce, so its path can be read ahead. Like the burst mine it
// leaves a burst of radius 35 for 60 frames when it goes, and it blows up on touching anything
// solid but debris. After its last bounce it goes off by itself.

#include "content/Mine.h"

namespace trenzel::stage2 {

class BoundBurstMine : public MineBase {
public:
    static constexpr float burstRadius = 35.0f;
    static constexpr int burstFrames = 60;
    static constexpr float speed = 2.0f;
    // The box it bounces in: inside the corridor, short of its blocks' reach.
    static constexpr float fieldX = 290.0f;
    static constexpr float fieldY = 75.0f;
    static constexpr int maxBounces = 6;

    // Registers with the current game at p, flying along the direction.
    BoundBurstMine(const vesk::vector4& p, const vesk::vector4& direction);

    int getBounces() const { return bounces_; }
    int getAge() const { return age_; }

    void onUpdate(UpdateMessage* message) override;

protected:
    void leave(const vesk::vector4& p) override;
    // Amber, white for a moment after a bounce.
    bool glow(float rgba[4]) const override;

private:
    int bounces_ = 0;
    int age_ = 0;
    int sinceBounce_ = 100;
};

} // namespace trenzel::stage2
