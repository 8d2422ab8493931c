#pragma once
// Mines: spiked balls that drift after the nearest ship and blow up on touching anything solid
// but debris. What a mine leaves when it goes is its kind's business: an impact, a push, a
// gravity well or a burning burst.

#include "content/BasicEnemy.h"
#include "world/Box.h"
#include "world/HaveSpinAttrib.h"
#include "world/HaveVelocity.h"

namespace trenzel {

class MineBase : public HaveSpinAttrib<HaveVelocity<Enemy>> {
public:
    using MineChain = HaveSpinAttrib<HaveVelocity<Enemy>>;

    // Homing pull per frame, and the speed the pull cannot push a mine beyond (a faster mine,
    // dropped or flung, slows back to it).
    static constexpr float homing = 0.025f;
    static constexpr float cruiseSpeed = 2.5f;

    // A body of half-extent `body` with three crossing spikes of half-length `spike` and
    // half-width `spikeWidth`.
    MineBase(float body, float spike, float spikeWidth, float life);

    void onUpdate(UpdateMessage* message) override;
    void onCollide(CollideMessage* message) override;
    void onDestroy(DestroyMessage* message) override;
    void draw() override;

    int getFrame() const { return frame_; }

protected:
    // What the mine leaves at p when it goes with explosions (not on a quiet Destroy).
    virtual void leave(const vesk::vector4& p) = 0;
    // An emission of the body's own while not hit, or false.
    virtual bool glow(float rgba[4]) const;

private:
    BoxMesh spikes_[3];
    int frame_ = 0;
    bool exploding_ = false;
};

// Leaves a small impact.
class Mine : public MineBase {
public:
    Mine();

protected:
    void leave(const vesk::vector4& p) override;
};

// Smaller and weaker; leaves only a push on everything around.
class MiniMine : public MineBase {
public:
    static constexpr float shockRadius = 200.0f;
    static constexpr float shockStrength = 0.7f;
    MiniMine();

protected:
    void leave(const vesk::vector4& p) override;
};

// Pulses red; leaves a gravity well.
class GravityMine : public MineBase {
public:
    static constexpr float wellRadius = 300.0f;
    GravityMine();

protected:
    void leave(const vesk::vector4& p) override;
    bool glow(float rgba[4]) const override;
};

// Leaves a burst of radius 35 for 60 frames.
class BurstMine : public MineBase {
public:
    static constexpr float burstRadius = 35.0f;
    static constexpr int burstFrames = 60;
    BurstMine();

protected:
    void leave(const vesk::vector4& p) override;
};

// Leaves a burst of radius 25 for 30 frames and a small red ring.
class MiniBurstMine : public MineBase {
public:
    static constexpr float burstRadius = 25.0f;
    static constexpr int burstFrames = 30;
    MiniBurstMine();

protected:
    void leave(const vesk::vector4& p) override;
};

} // namespace trenzel
