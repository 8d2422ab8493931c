#pragma once
// The small hatch and the hatch behaviours that send bolts or a laser out of it. The behaviours
// bind to any hatch; each waits out its delay first and then counts its frames from 0.

#include "content/EnemyControler.h"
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

// Typed access to the hatch: where things leave it in world terms, and how to put a new enemy
// there under its layer, facing out of the hatch, in the hatch's group.
template <class Self>
class Hatch_Controler : public EnemyControler<HatchBase, Self> {
public:
    using EnemyControler<HatchBase, Self>::EnemyControler;

protected:
    HatchBase* hatch() { return this->getObject(); }
    vesk::vector4 worldDirection()
    {
        return vesk::normalise(vesk::transformDirection(hatch()->getMatrix(), vesk::vector4(1, 0, 0, 0)));
    }
    template <class E>
    E* placeAtHatch(E* e)
    {
        const vesk::matrix44 layer = e->getParentInverseMatrix();
        e->setPosition(vesk::transformPoint(layer, hatch()->getPosition()));
        e->setDirection(vesk::transformDirection(layer, worldDirection()));
        e->setGroup(hatch()->getGroup());
        return e;
    }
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

// Hatch_GenRushFighter's cycle with a Shell under Shell_BurstMissile (dash distance given)
// released instead of a fighter: after the delay, with k = counter mod (period + 1), it opens at
// period − 50, releases at period and closes at 60.
class Hatch_GenMissileShell : public Hatch_Controler<Hatch_GenMissileShell> {
public:
    Hatch_GenMissileShell(int period, int delay, bool followScroll = false, float dash = 90.0f);
    void onUpdate(UpdateMessage* message) override;

private:
    int period_;
    int delay_;
    bool followScroll_;
    float dash_;
    int counter_ = 0;
};

} // namespace trenzel
