#pragma once
// The machinery of the gear stage: gears are terrain (no life; weapons stop at them) built of a
// hub and teeth, hung on a layer. A gear does not spin by itself: it turns when its layer turns,
// and the layer is turned by a linkage from whatever the gear is meant to be driven by (see
// stage4/Linkage.h). makeGearLayer gives a gear its own turning layer under a scrolled one.
//
// The laser gear carries laser amps in place of some teeth; it warms them up (their glow rises
// from nothing to full over warmUpFrames, so the player can read the beam coming), fires a laser
// out of each amp, holds the beams, lets them fade and rests, over and over. As the gear turns,
// the beams sweep.

#include <vector>

#include "content/Ground.h"
#include "world/HaveDirection.h"
#include "world/Layer.h"

namespace trenzel {

class Laser;

// A turning layer about z at a place in its parent (a scrolled layer, usually).
ChildRotLayer* makeGearLayer(GameObject* parent, const vesk::vector4& position);

// A tooth: a box along its direction, a child of its gear.
class GearParts : public HaveDirection<ChildGround> {
public:
    GearParts(GameObject* gear, const vesk::vector4& place, const vesk::vector4& outward, float length,
              float width, float thickness);
    // A piece of the given box.
    GearParts(GameObject* gear, const vesk::vector4& place, const vesk::vector4& outward, const vesk::Box& box);
};

class IGear : public ChildGround {
public:
    float getRadius() const { return radius_; }
    int getToothCount() const { return static_cast<int>(teeth_.size()); }
    const std::vector<GearParts*>& getTeeth() const { return teeth_; }
    // The hub's second plate, turned 45°.
    GearParts* getHubPlate() const { return hub_; }

protected:
    // A square hub of radius × 0.7 and teeth every 360 ÷ teeth degrees on the rim, tooth 0 along
    // +x; slots listed in skip stay empty (the laser gear's amps go there).
    IGear(float radius, int teeth, float thickness, const std::vector<int>& skip = {});

private:
    float radius_;
    GearParts* hub_ = nullptr;
    std::vector<GearParts*> teeth_;
};

class SmallGear : public IGear {
public:
    static constexpr float radius = 40.0f;
    static constexpr int teeth = 8;
    SmallGear();
};

class LargeGear : public IGear {
public:
    static constexpr float radius = 100.0f;
    static constexpr int teeth = 16;
    LargeGear();
};

// A laser emitter on a gear's rim, pointing outward; the beam grows along its direction.
class LaserAmp : public HaveDirection<ChildGround> {
public:
    LaserAmp(GameObject* gear, const vesk::vector4& place, const vesk::vector4& outward);

    void onUpdate(UpdateMessage* message) override;
    // 0 cold … 1 ready: the glow colour scales with it.
    void setWarmth(float w);
    float getWarmth() const { return warmth_; }
    // A new beam, credited to the owner, unless one is still out.
    void fire(GameObject* owner);
    void stopFiring();
    Laser* getLaser() const { return laser_; }

private:
    float warmth_ = 0.0f;
    Laser* laser_ = nullptr;
};

class LaserGear : public IGear {
public:
    static constexpr float radius = 60.0f;
    static constexpr int teeth = 12;
    // Amps stand in the tooth slots 0 and 6: two beams back to back.
    static constexpr int ampSlots[2] = {0, 6};
    static constexpr int warmUpFrames = 90;
    static constexpr int fireFrames = 150;
    static constexpr int restFrames = 120;
    static constexpr int cycleFrames = warmUpFrames + fireFrames + restFrames;

    // Waits delay frames before its first warm-up.
    explicit LaserGear(int delay = 0);
    void onUpdate(UpdateMessage* message) override;

    const std::vector<LaserAmp*>& getAmps() const { return amps_; }
    // The cycle frame the last update ran (0 starts the warm-up), or -1 while the delay runs.
    int getCycleFrame() const { return cycleFrame_; }

private:
    std::vector<LaserAmp*> amps_;
    int delay_;
    int frame_ = 0;
    int cycleFrame_ = -1;
};

} // namespace trenzel
