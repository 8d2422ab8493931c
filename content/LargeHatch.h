#pragma once
// Hatches: breakable parts in their own frame (x along their direction), drawn as seven plates
// of which the third, the end plate, slides open and shut; the base of hatch behaviours; and the
// generators that release fighters or missile shells through a large one.

#include "content/BasicEnemy.h"
#include "content/EnemyControler.h"
#include "world/Box.h"
#include "world/HaveDirection.h"

namespace trenzel {

class HatchBase : public HaveDirection<ChildEnemy> {
public:
    static constexpr int plateCount = 7;
    static constexpr int endPlate = 2;

    // The door takes doorFrames to open or close; plates in the hatch's frame.
    HatchBase(int doorFrames, const vesk::Box (&plates)[plateCount]);
    void onUpdate(UpdateMessage* message) override;
    // The plates, the end plate raised by the door, with the hit flash and life gauge.
    void draw() override;

    // Opening only when closed, closing only when open.
    void open();
    void close();
    bool isOpen() const { return open_; }
    // The end plate's relative z: 25 sin(90° k ÷ n) opening, 25 cos(90° k ÷ n) closing.
    float getDoor() const { return door_; }
    int getDoorFrames() const { return doorFrames_; }

private:
    int doorFrames_;
    bool open_ = false;
    int doorFrame_;
    float door_ = 0;
    BoxMesh plateMeshes_[plateCount];
};

class LargeHatch : public HatchBase {
public:
    static constexpr int doorFrames = 45;
    static const vesk::Box plates[plateCount];

    LargeHatch();
    void onCollide(CollideMessage* message) override;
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
