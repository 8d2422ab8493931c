#pragma once
// Stage 2's boss-wave fighter path: in from the right along the corridor, a tight U-turn of 40
// (towards −y; mirrored, +y) short of the left edge, and back out to the right. Flown from ±35
// outwards, it keeps to one lane of the corridor, clear of its blocks. Halfway down the first straight
// the fighter throws one burst at the nearest ship.

#include "content/FighterPath.h"

namespace trenzel::stage2 {

class Fighter_Turn : public Fighter_Path {
public:
    // Where on the path the burst leaves, and its speed.
    static constexpr float burstAt = 0.5f;
    static constexpr float burstSpeed = 5.0f;

    static const FighterPath& path();
    Fighter_Turn(float speed, bool mirrorX, bool mirrorY) : Fighter_Path(path(), speed, mirrorX, mirrorY) {}

    void onUpdate(UpdateMessage* message) override;
    bool hasFired() const { return fired_; }

private:
    bool fired_ = false;
};

} // namespace trenzel::stage2
