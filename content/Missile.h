#pragma once
// Missiles: launched out of their launcher with an eased swing to a point beside it, then they
// burn along their direction, speeding up to a cruise speed a ship can still side-step. They
// blow up on touching anything solid but debris; what they leave is their kind's business.

#include <array>
#include <vector>

#include "content/BasicEnemy.h"
#include "content/Burner.h"
#include "world/HaveDirection.h"
#include "world/HaveVelocity.h"

namespace trenzel {

class Missile : public HaveVelocity<HaveDirection<Enemy>> {
public:
    using Chain = HaveVelocity<HaveDirection<Enemy>>;

    static constexpr float launchSpeed = 0.04f;
    // After the launch: the push along the direction each frame and the speed it stops at
    // (a ship moves 3 a frame on each axis).
    static constexpr float thrust = 0.06f;
    static constexpr float cruiseSpeed = 4.5f;
    static constexpr int defaultLaunchFrames = 30;
    // Off the 640 × 480 screen by more than this after its launch, a missile is gone.
    static constexpr float screenMargin = 300.0f;
    static constexpr int trailLength = 6;
    // Frames between the trail's points.
    static constexpr int trailSpacing = 4;

    Missile();

    // The swing of the launch, in the missile's own frame (x along its direction): by default
    // 30 straight ahead. Taken, with the start, at its first update.
    void setLaunchOffset(const vesk::vector4& offset);
    void setLaunchFrames(int frames);
    // Also moves with the world's scroll, turned into its layer.
    void setFollowScroll(bool follow) { followScroll_ = follow; }

    const vesk::vector4& getLaunchOffset() const { return launchOffset_; }
    int getLaunchFrames() const { return launchFrames_; }
    bool isFollowingScroll() const { return followScroll_; }
    // Where its launch started and the swing in its layer's frame (valid from its first update).
    const vesk::vector4& getLaunchStart() const { return launchStart_; }
    const vesk::vector4& getLaunchSwing() const { return launchSwing_; }
    int getFrame() const { return frame_; }

    void onUpdate(UpdateMessage* message) override;
    void onCollide(CollideMessage* message) override;
    void onDestroy(DestroyMessage* message) override;
    float getDrawPriority() override { return 1.1f; }
    // The body, then its flame and the fading trail behind it.
    void draw() override;
    // The flame at the tail first, then the trail from newest to oldest.
    std::vector<Burner> getBurners();

protected:
    // What the missile leaves at p when it goes with explosions (not on a quiet Destroy).
    virtual void leave(const vesk::vector4&) {}
    // The body's own glow, telling the kinds apart, or false.
    virtual bool tint(float[4]) const { return false; }

private:
    void checkScreen();

    vesk::vector4 launchOffset_{30.0f, 0.0f, 0.0f, 0.0f};
    vesk::vector4 launchStart_;
    vesk::vector4 launchSwing_;
    int launchFrames_ = defaultLaunchFrames;
    bool followScroll_ = false;
    int frame_ = 0;
    bool exploding_ = false;
    // World positions of the tail on recent frames, newest first.
    std::array<vesk::vector4, trailLength> trail_{};
    int trailCount_ = 0;
};

// Leaves a push (radius 200, strength 0.7), a burst of radius 50 and a small red ring.
class BurstMissile : public Missile {
public:
    static constexpr float shockRadius = 200.0f;
    static constexpr float shockStrength = 0.7f;
    static constexpr float burstRadius = 50.0f;
    static constexpr int burstFrames = 60;

protected:
    void leave(const vesk::vector4& p) override;
    bool tint(float rgba[4]) const override;
};

// Leaves a gravity well of radius 200.
class GravityMissile : public Missile {
public:
    static constexpr float wellRadius = 200.0f;

protected:
    void leave(const vesk::vector4& p) override;
    bool tint(float rgba[4]) const override;
};

} // namespace trenzel
