#pragma once
// A hatch on a carrier's hull: a breakable part in its own frame (x along its direction) whose
// end plate slides open and shut over 45 frames, and a generator controller that releases
// fighters through it.

#include "content/BasicEnemy.h"
#include "content/EnemyControler.h"
#include "world/HaveDirection.h"

namespace trenzel {

class LargeHatch : public HaveDirection<ChildEnemy> {
public:
    static constexpr int doorFrames = 45;

    LargeHatch();
    void onUpdate(UpdateMessage* message) override;
    void onCollide(CollideMessage* message) override;

    // Opening only when closed, closing only when open.
    void open();
    void close();
    bool isOpen() const { return open_; }
    // The end plate's relative z: 25 sin(90° k ÷ n) opening, 25 cos(90° k ÷ n) closing.
    float getDoor() const { return door_; }

private:
    bool open_ = false;
    int doorFrame_ = doorFrames;
    float door_ = 0;
};

// Counts its delay down, then in cycles of period + 1 frames: opens at period − 50, releases a
// Fighter_Rush fighter (distance 90) at period, closes at 60.
class Hatch_GenRushFighter : public TControler<LargeHatch> {
public:
    Hatch_GenRushFighter(int period, int delay, bool followScroll = false);
    void onUpdate(UpdateMessage* message) override;

private:
    int period_;
    int delay_;
    bool followScroll_;
    int counter_ = 0;
};

} // namespace trenzel
