#include "content/Gear.h"

#include <algorithm>
#include <cmath>

#include "player/Laser.h"
#include "world/Solid.h"

namespace trenzel {

namespace {

constexpr float degreesToRadians = 3.14159265f / 180.0f;

vesk::vector4 onRim(float radius, float degrees)
{
    const float a = degrees * degreesToRadians;
    return vesk::vector4(radius * std::cos(a), radius * std::sin(a), 0.0f, 1.0f);
}

vesk::vector4 outwardAt(float degrees)
{
    const float a = degrees * degreesToRadians;
    return vesk::vector4(std::cos(a), std::sin(a), 0.0f, 0.0f);
}

} // namespace

ChildRotLayer* makeGearLayer(GameObject* parent, const vesk::vector4& position)
{
    auto* layer = new ChildRotLayer;
    layer->setAxis(vesk::vector4(0.0f, 0.0f, 1.0f, 0.0f));
    layer->setParent(parent);
    layer->setPosition(position);
    return layer;
}

GearParts::GearParts(GameObject* gear, const vesk::vector4& place, const vesk::vector4& outward, float length,
                     float width, float thickness)
{
    // From just inside the rim outward, so the hub and the teeth close up.
    setBox(vesk::Box(vesk::vector4(length, width * 0.5f, thickness, 1.0f),
                     vesk::vector4(-length * 0.25f, -width * 0.5f, -thickness, 1.0f)));
    setParent(gear);
    setPosition(place);
    setDirection(outward);
}

GearParts::GearParts(GameObject* gear, const vesk::vector4& place, const vesk::vector4& outward, const vesk::Box& box)
{
    setBox(box);
    setParent(gear);
    setPosition(place);
    setDirection(outward);
}

IGear::IGear(float radius, int teeth, float thickness, const std::vector<int>& skip) : radius_(radius)
{
    const float hub = radius * 0.7f;
    setBox(vesk::Box(vesk::vector4(hub, hub, thickness, 1.0f), vesk::vector4(-hub, -hub, -thickness, 1.0f)));
    const unsigned group = newGroup();
    setGroup(group);
    // A second plate at 45° rounds the hub off to an eight-pointed star.
    auto* plate = new GearParts(this, vesk::vector4(0.0f, 0.0f, 0.0f, 1.0f), outwardAt(45.0f),
                                vesk::Box(vesk::vector4(hub, hub, thickness * 0.9f, 1.0f),
                                          vesk::vector4(-hub, -hub, -thickness * 0.9f, 1.0f)));
    plate->setGroup(group);
    hub_ = plate;
    const float pitch = 360.0f / static_cast<float>(teeth);
    // Teeth a third of the pitch's arc wide and a fifth of the radius long.
    const float width = radius * pitch * degreesToRadians / 3.0f + 4.0f;
    for (int i = 0; i < teeth; ++i) {
        if (std::find(skip.begin(), skip.end(), i) != skip.end())
            continue;
        const float a = pitch * static_cast<float>(i);
        auto* tooth = new GearParts(this, onRim(radius * 0.9f, a), outwardAt(a), radius * 0.25f, width,
                                    thickness * 0.8f);
        tooth->setGroup(group);
        teeth_.push_back(tooth);
    }
}

SmallGear::SmallGear() : IGear(radius, teeth, 10.0f) {}

LargeGear::LargeGear() : IGear(radius, teeth, 14.0f) {}

LaserAmp::LaserAmp(GameObject* gear, const vesk::vector4& place, const vesk::vector4& outward)
{
    setBox(vesk::Box(vesk::vector4(30.0f, 10.0f, 10.0f, 1.0f), vesk::vector4(0.0f, -10.0f, -10.0f, 1.0f)));
    setParent(gear);
    setPosition(place);
    setDirection(outward);
}

void LaserAmp::onUpdate(UpdateMessage* message)
{
    HaveDirection<ChildGround>::onUpdate(message);
    // Cold it is grey like a tooth; warming it goes red, then orange, then near white when ready,
    // so the beam can be read coming.
    const float w = warmth_;
    setEmission(vesk::vector4(w, 0.6f * w * w, 0.35f * w * w * w, 1.0f));
}

void LaserAmp::setWarmth(float w) { warmth_ = std::min(1.0f, std::max(0.0f, w)); }

void LaserAmp::fire(GameObject* owner)
{
    if (laser_ || isKilled())
        return;
    laser_ = new Laser(this, owner);
    // Out of the amp's muzzle, not inside its own box.
    laser_->setPosition(vesk::vector4(32.0f, 0.0f, 0.0f, 1.0f));
}

void LaserAmp::stopFiring()
{
    // A fading beam ends itself; it is no longer ours to watch.
    if (laser_)
        laser_->startFading();
    laser_ = nullptr;
}

LaserGear::LaserGear(int delay) : IGear(radius, teeth, 12.0f, {ampSlots[0], ampSlots[1]}), delay_(delay)
{
    const float pitch = 360.0f / static_cast<float>(teeth);
    for (int slot : ampSlots) {
        const float a = pitch * static_cast<float>(slot);
        auto* amp = new LaserAmp(this, onRim(radius * 0.75f, a), outwardAt(a));
        amp->setGroup(getGroup());
        amps_.push_back(amp);
    }
}

void LaserGear::onUpdate(UpdateMessage* message)
{
    IGear::onUpdate(message);
    if (isKilled())
        return;
    if (delay_ > 0) {
        --delay_;
        return;
    }
    const int k = frame_++ % cycleFrames;
    cycleFrame_ = k;
    // A broken amp is let go while it is still there to be asked.
    amps_.erase(std::remove_if(amps_.begin(), amps_.end(), [](LaserAmp* a) { return a->isKilled(); }), amps_.end());
    for (LaserAmp* amp : amps_) {
        if (k < warmUpFrames) {
            amp->setWarmth(static_cast<float>(k + 1) / static_cast<float>(warmUpFrames));
        } else if (k == warmUpFrames) {
            amp->fire(this);
        } else if (k == warmUpFrames + fireFrames) {
            amp->stopFiring();
            amp->setWarmth(0.0f);
        }
    }
}

} // namespace trenzel
