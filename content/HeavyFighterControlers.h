#pragma once
// The heavy fighter's behaviours. Positions are relative to the fighter's layer; "follow the
// scroll" adds the world's scroll velocity, turned into that layer, every frame.

#include "content/HeavyFighter.h"

namespace trenzel {

class Laser;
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
    // The firing phase's shape, overridden by the variants that fire differently.
    virtual void fireAt(int k);
    virtual int fireLength() const { return fireFrames; }
    virtual int turnStart() const { return turnFrom; }
    // A burst missile at the world point facing the fighter's heading, in its group.
    Missile* launch(const vesk::vector4& world);

private:
    void arrive();
    void fire();
    void volley();

    bool followScroll_;
    vesk::vector4 glide_;
    vesk::vector4 initialDirection_;
    float speed_ = 0;
};

// HeavyFighter_Missiles' glide and exit with a shorter, arm-only firing phase of 360 frames: at
// frames 40, 120 and 200 each arm that is left launches two burst missiles swinging out 50 and
// 100, turned ±135° from the heading; the eased half turn runs from 240 to 360.
class HeavyFighter_Missiles2 : public HeavyFighter_Missiles {
public:
    static constexpr int fireFrames2 = 360;
    static constexpr int volleyFrames2[3] = {40, 120, 200};
    static constexpr int turnFrom2 = 240;
    static constexpr float armSwings2[2] = {50.0f, 100.0f};

    using HeavyFighter_Missiles::HeavyFighter_Missiles;

protected:
    void fireAt(int k) override;
    int fireLength() const override { return fireFrames2; }
    int turnStart() const override { return turnFrom2; }
};

// Glides in like HeavyFighter_Missiles; then warms up for 90 frames (a glow swelling at its
// nose), fires a Laser along its heading from frame 90 and holds it to frame 210, when the beam
// fades; then leaves the Missiles way. A fighter that has lost its nose neither warms up nor fires.
class HeavyFighter_Laser : public HeavyFighter_Missiles {
public:
    static constexpr int warmUpFrames = 90;
    static constexpr int beamEnd = 210;
    static constexpr int laserFireFrames = 240;

    using HeavyFighter_Missiles::HeavyFighter_Missiles;
    // The beam while it is held, found by id so a beam gone early is never touched.
    Laser* getLaser();

protected:
    void fireAt(int k) override;
    int fireLength() const override { return laserFireFrames; }
    // No turn: it leaves straight on.
    int turnStart() const override { return laserFireFrames; }

private:
    unsigned laserId_ = 0;
};

// Shoots out along its first direction to 900 × sin(90° k ÷ 500): past 900 at frame 500 and
// settling back to sin 108° of it at 600. At frame 150 each side part that is left drops a burst
// mine from (−40, ±30), thrown back at 4 a frame; from 450 to 600 it makes an eased half turn.
// Then each arm that is left launches two burst missiles swinging out 75 and 150, turned ±135°
// from the heading, and the fighter leaves, 0.02 a frame faster each frame, killed at 270.
class HeavyFighter_PutMines : public HeavyFighter_Controler<HeavyFighter_PutMines> {
public:
    static constexpr float reach = 900.0f;
    static constexpr int reachFrames = 500;
    static constexpr int standFrames = 600;
    static constexpr int dropAt = 150;
    static constexpr float mineX = -40.0f;
    static constexpr float mineY = 30.0f;
    static constexpr float mineThrow = 4.0f;
    static constexpr int turnFrom = 450;
    static constexpr float armSwings[2] = {75.0f, 150.0f};
    static constexpr float armSwingTurn = 135.0f;
    static constexpr float leaveThrust = 0.02f;
    static constexpr int leaveFrames = 270;

    HeavyFighter_PutMines();
    void setObject(GameObject* o) override;
    float getSpeed() const { return speed_; }

private:
    void stand();
    void leave();

    vesk::vector4 start_;
    vesk::vector4 initialDirection_;
    float speed_ = 0;
};

} // namespace trenzel
