#pragma once
// Stage 4's elevators: ground slabs that move on a fixed route after a wait, reshaping the field
// while the ship is in it. Each leg is eased at both ends, so a slab starts and stops gently and
// the player can read where it is going; at the end of its route it stays put as plain terrain.
// Elevator takes any route; VElevator only rises or sinks; VHElevator rises or sinks, then slides.

#include <vector>

#include "content/Ground.h"

namespace trenzel::stage4 {

class Elevator : public Ground {
public:
    // Half extents of the slab; it waits `wait` frames after its first update before moving.
    explicit Elevator(const vesk::vector4& halfExtents, int wait = 0);

    void onUpdate(UpdateMessage* message) override;

    // Appends a leg: moved by `offset` (its parent's frame) over `frames` frames.
    void addLeg(const vesk::vector4& offset, int frames);
    bool isMoving() const { return started_ && leg_ < legs_.size() && wait_ <= 0; }
    bool isDone() const { return started_ && leg_ >= legs_.size(); }

private:
    struct Leg {
        vesk::vector4 offset;
        int frames;
    };
    std::vector<Leg> legs_;
    std::size_t leg_ = 0;
    int frame_ = 0;
    int wait_;
    bool started_ = false;
    vesk::vector4 legStart_;
};

// Moves by `rise` in y (down when negative) over `frames`.
class VElevator : public Elevator {
public:
    VElevator(const vesk::vector4& halfExtents, float rise, int frames, int wait = 0);
};

// Moves by `rise` in y over `riseFrames`, then by `shift` in x over `shiftFrames`.
class VHElevator : public Elevator {
public:
    VHElevator(const vesk::vector4& halfExtents, float rise, int riseFrames, float shift, int shiftFrames,
               int wait = 0);
};

} // namespace trenzel::stage4
