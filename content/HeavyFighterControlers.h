#pragma once
// The heavy fighter's behaviours. Positions are relative to the fighter's layer; "follow the
// scroll" adds the world's scroll velocity, turned into that layer, every frame.

#include "content/HeavyFighter.h"

namespace trenzel {

class Missile;

// Glides 400 along its direction over 180 frames with sine easing; then, for 450 frames, fires
// four volleys of burst missiles (frames 30, 90, 150, 210) from its side parts and arms that are
// left, and from frame 300 on makes an eased half turn; then leaves along its new direction,
// speeding up by 0.03 a frame, and is killed after 200 frames.
class HeavyFighter_Missiles : public HeavyFighter_Controler<HeavyFighter_Missiles> {
public:
    static constexpr float glide = 400.0f;
    static constexpr int glideFrames = 180;
    static constexpr int fireFrames = 450;
    static constexpr int volleyFrames[4] = {30, 90, 150, 210};
    static constexpr int turnFrom = 300;
    static constexpr float leaveThrust = 0.03f;
    static constexpr int leaveFrames = 200;
    // Side missiles leave from these points of the fighter's frame (y for side 0; side 1 has −y).
    static constexpr float sideMuzzleX = 45.0f;
    static constexpr float sideMuzzleY = 30.0f;
    // Arm missiles swing out by this, turned ±135° from the fighter's heading.
    static constexpr float armSwing = 50.0f;
    static constexpr float armSwingTurn = 135.0f;

    explicit HeavyFighter_Missiles(bool followScroll = false);
    void setObject(GameObject* o) override;
    void onUpdate(UpdateMessage* message) override;
    float getSpeed() const { return speed_; }

protected:
    // Shared with the variants that leave the same way.
    void leave();

private:
    void arrive();
    void fire();
    void volley();
    // A burst missile at the world point facing the fighter's heading, in its group.
    Missile* launch(const vesk::vector4& world);

    bool followScroll_;
    vesk::vector4 glide_;
    vesk::vector4 initialDirection_;
    float speed_ = 0;
};

} // namespace trenzel
