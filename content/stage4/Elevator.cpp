/*
 * Moves a slab of ground through a queue of legs, one update at a time. The update runs down the
 * wait first, then takes the legs in the order they were added. Each position is worked out from
 * the start of the leg, not from the previous frame.
 */
#include "content/stage4/Elevator.h"

#include <cmath>

namespace trenzel::stage4 {

namespace {

// Eased at both ends: 0 at t = 0, 1 at t = 1.
float ease(int k, int frames)
{
    // The casts keep the fraction: 30 of 120 frames gives t = 0.25, about 0.15 of the way.
    const float t = static_cast<float>(k) / static_cast<float>(frames);
    return 0.5f * (1.0f - std::cos(3.14159265358979f * t));
}

} // namespace

Elevator::Elevator(const vesk::vector4& halfExtents, int wait) : wait_(wait)
{
    setBox(vesk::Box(halfExtents));
    setEmission(vesk::vector4(0.12f, 0.1f, 0.06f, 1.0f));
}

void Elevator::addLeg(const vesk::vector4& offset, int frames)
{
    // At least one frame, because ease divides by it.
    legs_.push_back(Leg{offset, frames < 1 ? 1 : frames});
}

void Elevator::onUpdate(UpdateMessage* message)
{
    Ground::onUpdate(message);
    if (!started_) {
        started_ = true;
        // Read here, not in the constructor, so that a position set after construction counts.
        legStart_ = getRelativePosition();
    }
    if (wait_ > 0) {
        --wait_;
        return;
    }
    if (leg_ >= legs_.size())
        return;
    const Leg& leg = legs_[leg_];
    ++frame_;
    setPosition(legStart_ + leg.offset * ease(frame_, leg.frames));
    if (frame_ >= leg.frames) {
        // The next leg starts from the exact end, free of the cosine's rounding.
        legStart_ = legStart_ + leg.offset;
        setPosition(legStart_);
        frame_ = 0;
        ++leg_;
    }
}

VElevator::VElevator(const vesk::vector4& halfExtents, float rise, int frames, int wait) : Elevator(halfExtents, wait)
{
    addLeg(vesk::vector4(0, rise, 0, 0), frames);
}

VHElevator::VHElevator(const vesk::vector4& halfExtents, float rise, int riseFrames, float shift, int shiftFrames,
                       int wait)
    : Elevator(halfExtents, wait)
{
    addLeg(vesk::vector4(0, rise, 0, 0), riseFrames);
    addLeg(vesk::vector4(shift, 0, 0, 0), shiftFrames);
}

} // namespace trenzel::stage4
