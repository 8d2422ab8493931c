#pragma once
// The small hatch and the hatch behaviours that send bolts or a laser out of it. The behaviours
// bind to any hatch; each waits out its delay first and then counts its frames from 0.

#include "content/LargeHatch.h"

namespace trenzel {

class SmallHatch : public HatchBase {
public:
    static constexpr int doorFrames = 30;
    static const vesk::Box plates[plateCount];

    SmallHatch();
    // Breaks on terrain; wears on anything else.
    void onCollide(CollideMessage* message) override;
};

// After its delay: opens at its frame 0, releases a bolt along the hatch's direction at frames
// 60, 90, … 600 (nineteen), closes at 650. The bolt is under Bolt_Rush.
class Hatch_Bolt : public Hatch_Controler<Hatch_Bolt> {
public:
    static constexpr int firstBolt = 60;
    static constexpr int boltSpacing = 30;
    static constexpr int lastBolt = 600;
    static constexpr int closeAt = 650;

    explicit Hatch_Bolt(int delay = 0);
    void onUpdate(UpdateMessage* message) override;
    int getDelay() const { return delay_; }

protected:
    // The bolt's behaviour.
    virtual IControler* boltControler();

private:
    int delay_;
    int frame_ = 0;
};

// The same with the bolts under Bolt_Straight.
class Hatch_Bolt2 : public Hatch_Bolt {
public:
    using Hatch_Bolt::Hatch_Bolt;

protected:
    IControler* boltControler() override;
};

// After its delay: opens at its frame 0 and fires one Laser out of the hatch at frame 50; the
// beam lasts while the hatch does.
class Hatch_Laser : public Hatch_Controler<Hatch_Laser> {
public:
    static constexpr int fireAt = 50;

    explicit Hatch_Laser(int delay = 0);
    void onUpdate(UpdateMessage* message) override;

private:
    int delay_;
    int frame_ = 0;
};

} // namespace trenzel
