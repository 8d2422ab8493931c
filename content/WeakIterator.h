#pragma once
// Stage 5's weak iterator: a spinning cube of half-extent 25 inside a ring of guards that turns
// about z on a layer of its own. The guards never die of damage; they stop shots and debris and
// go only with their owner (destroyed with it, killed with it).
//
// The sliding controllers carry an iterator through two eased phases of 420 frames, each moving
// it by exactly its displacement, and fire a row of parallel beams across the ship's path on the
// way. The defence controller brings one to a place beside the last boss's core, where it holds
// behind a C-shaped shield that turns slowly towards the ship and fences the ship in with beams.

#include <vector>

#include "content/BasicEnemy.h"
#include "content/EnemyControler.h"
#include "vesk/vector4.h"
#include "world/HaveDirection.h"
#include "world/HaveSpinAttrib.h"
#include "world/Layer.h"
#include "world/Optional.h"

namespace trenzel {

class IWeakIterator : public HaveSpinAttrib<HaveDirection<Enemy>> {
public:
    // Both spins, the cube's and the guard ring's, turn the other way.
    virtual void reverseSpin() = 0;
    virtual bool isSpinReversed() const = 0;
};

class WeakIterator : public IWeakIterator {
public:
    using Chain = HaveSpinAttrib<HaveDirection<Enemy>>;

    static constexpr float halfSize = 25.0f;
    static constexpr float life = 50.0f;
    static constexpr float chargeAward = 200.0f;
    static constexpr float spin = 0.3f;
    static constexpr float ringSpin = 0.5f;
    static constexpr int guardCount = 6;
    static constexpr float guardRadius = 58.0f;
    // A guard's half-extents in its own frame, x pointing out from the ring's centre.
    static const vesk::vector4 guardHalf;

    class Guard;
    class GuardLayer;

    // Registers with the game, with its guard ring.
    WeakIterator();

    void reverseSpin() override;
    bool isSpinReversed() const override { return reversed_; }
    void onDestroy(DestroyMessage* message) override;
    void draw() override;

    GuardLayer* getGuardLayer() const { return ring_; }
    // The ring's guards and any that controllers add (a guard is left in the list when it goes:
    // test isKilled()).
    const std::vector<Guard*>& getGuards() const { return guards_; }
    void addGuard(Guard* guard) { guards_.push_back(guard); }
    // How it was destroyed (debris or none), for the guards that follow it.
    int getDestroyFlags() const { return destroyFlags_; }

private:
    GuardLayer* ring_;
    std::vector<Guard*> guards_;
    bool reversed_ = false;
    int destroyFlags_ = 0;
};

// A frame that stays on an iterator's place (in the iterator's parent frame) without taking its
// tumble, and turns about z.
class WeakIterator::GuardLayer : public HaveSpinAttrib<ChildLayer> {
public:
    using Chain = HaveSpinAttrib<ChildLayer>;
    GuardLayer(WeakIterator* owner, float spin);
    void onUpdate(UpdateMessage* message) override;

private:
    void follow();
    WeakIterator* owner_;
};

// A plate on a guard layer at an angle and radius, in its owner's group. Damage never touches
// it; a Destroy is taken only once its owner has been destroyed, and it follows its owner in
// its next update: destroyed as the owner was, or killed with it.
class WeakIterator::Guard : public HaveDirection<ChildEnemy> {
public:
    using Chain = HaveDirection<ChildEnemy>;
    static constexpr float life = 9999.0f;

    Guard(WeakIterator* owner, GameObject* layer, float degrees, float radius, const vesk::vector4& halfExtents);

    void onUpdate(UpdateMessage* message) override;
    void onDamage(DamageMessage* message) override;
    void onDestroy(DestroyMessage* message) override;
    void draw() override;
    WeakIterator* getOwner() const { return owner_; }

protected:
    // Its glow (ambient emission).
    virtual void glow(float rgba[4]) const;

private:
    WeakIterator* owner_;
};

template <class Self>
class WeakIterator_Controler : public EnemyControler<WeakIterator, Self> {
public:
    using Phase = typename EnemyControler<WeakIterator, Self>::Phase;
    explicit WeakIterator_Controler(Phase first = nullptr) : EnemyControler<WeakIterator, Self>(first) {}
};

// Two phases of 420 frames, each moving the iterator by exactly its displacement D, step by
// step D × (e(k + 1) − e(k)). Phase 1: D = (∓700, −100, 0) (the flag set slides it left),
// e(k) = sin(90° k ÷ 420), a fast start and a soft stop; at k = 280 it fires its row of
// parallel beams. Phase 2: D = (0, 400, 0), e(k) = 1 − cos(90° k ÷ 420), a soft start and a fast
// exit upwards; at its end the iterator is killed without breaking (no debris, no score).
class WeakIterator_Sliding : public WeakIterator_Controler<WeakIterator_Sliding> {
public:
    class ShootPararelLaser;

    static constexpr int phaseFrames = 420;
    static constexpr int shootAt = 280;
    static const vesk::vector4 exitDisplacement;

    explicit WeakIterator_Sliding(bool side);
    bool getSide() const { return side_; }
    // The current phase's displacement, and the phase (1 or 2).
    const vesk::vector4& getDisplacement() const { return d_; }
    int getPhaseNumber() const { return getPhase() == &WeakIterator_Sliding::slide ? 1 : 2; }

protected:
    WeakIterator_Sliding(const vesk::vector4& entry, bool side);

private:
    void slide();
    void leave();
    void step(double e0, double e1);

    vesk::vector4 d_;
    bool side_;
};

// The same two phases rising by 700 first, with the flag clear.
class WeakIterator_Sliding2 : public WeakIterator_Sliding {
public:
    static const vesk::vector4 entryDisplacement;
    WeakIterator_Sliding2();
};

// A script: it takes the unit vector u from the iterator to the nearest ship (in the screen
// plane), the origin O = iterator − 50 u and the axis A = u turned by +90° about z (flag set) or
// −90° (clear). On its frames 1, 16, … 106 it sends bit n = 0 … 7 from the iterator, facing u,
// with travel 40, to O + (360 − 90 n) A: eight parallel beams across the ship's path. It ends
// after the eighth, and at once when the iterator is dead.
class WeakIterator_Sliding::ShootPararelLaser : public Optional {
public:
    static constexpr int count = 8;
    static constexpr int interval = 15;
    static constexpr int travel = 40;
    static constexpr float back = 50.0f;
    static constexpr float reach = 360.0f;
    static constexpr float spacing = 90.0f;

    ShootPararelLaser(WeakIterator* iterator, bool side);
    void onUpdate(UpdateMessage* message) override;

    const vesk::vector4& getFacing() const { return u_; }
    const vesk::vector4& getOrigin() const { return origin_; }
    const vesk::vector4& getAxis() const { return axis_; }
    int getShots() const { return shots_; }

private:
    WeakIterator* iterator_;
    vesk::vector4 u_;
    vesk::vector4 origin_;
    vesk::vector4 axis_;
    int frame_ = 0;
    int shots_ = 0;
};

// The last boss's defender. It glides from where it was put to its place (by default (160, 40)
// with the flag set, (−160, 40) with it clear) in 240 frames with sine easing, building a C-shaped
// shield round itself on arrival's first frame; then it holds the place. The shield's opening
// faces away from the ship, and the shield turns towards the nearest ship by at most 0.4° a
// frame, so a ship that circles the iterator gets round it. While it holds, its fence of beams
// is laid every 360 frames from its 90th.
class WeakIterator_Defense : public WeakIterator_Controler<WeakIterator_Defense> {
public:
    class Guard_C;
    class ShootPararelLaser;

    static constexpr int arriveFrames = 240;
    static constexpr int firstFence = 90;
    static constexpr int fencePeriod = 360;
    static constexpr int plates = 5;
    static constexpr float plateStep = 36.0f;
    static constexpr float shieldRadius = 92.0f;
    static constexpr float shieldTurn = 0.4f;
    static const vesk::vector4 plateHalf;

    explicit WeakIterator_Defense(bool side);
    // Holding another place (in the iterator's parent frame) than its side's.
    WeakIterator_Defense(bool side, const vesk::vector4& place);
    void setObject(GameObject* o) override;
    void onUpdate(UpdateMessage* message) override;

    bool getSide() const { return side_; }
    static vesk::vector4 placeFor(bool side);
    const vesk::vector4& getPlace() const { return place_; }
    bool isHolding() const { return getPhase() == &WeakIterator_Defense::hold; }
    // The shield's frame (null before it is built or once it has gone) and its plates.
    WeakIterator::GuardLayer* getShield() const { return shield_; }
    const std::vector<Guard_C*>& getPlates() const { return plates_; }
    // The world direction the middle of the shield faces.
    vesk::vector4 getShieldFacing() const;

private:
    void arrive();
    void hold();
    void buildShield();
    void turnShield();

    bool side_;
    vesk::vector4 place_;
    vesk::vector4 start_;
    WeakIterator::GuardLayer* shield_ = nullptr;
    std::vector<Guard_C*> plates_;
};

// A plate of the defender's shield: a guard (never hurt, going only with its owner), wider and
// brighter than the ring's.
class WeakIterator_Defense::Guard_C : public WeakIterator::Guard {
public:
    Guard_C(WeakIterator* owner, GameObject* layer, float degrees);

protected:
    void glow(float rgba[4]) const override;
};

// The defender's fence: six beams straight down from a line 60 below the iterator, 100 apart and
// laid one every 12 frames from the iterator's own side across; the third lands on the ship's x
// as it was when the fence began, so the ship has to step into a lane. Each bit is announced 70
// frames before its beam. It ends after the sixth, and at once when the iterator is dead.
class WeakIterator_Defense::ShootPararelLaser : public Optional {
public:
    static constexpr int count = 6;
    static constexpr int interval = 12;
    static constexpr int travel = 40;
    static constexpr float below = 60.0f;
    static constexpr float spacing = 100.0f;
    // Beam n lands at the ship's x + (100 n − 200) × the lay direction.
    static constexpr float firstOffset = -200.0f;

    ShootPararelLaser(WeakIterator* iterator, bool side);
    void onUpdate(UpdateMessage* message) override;

    // Where beam n's bit goes (the bits face straight down).
    vesk::vector4 goal(int n) const;
    int getShots() const { return shots_; }

private:
    WeakIterator* iterator_;
    float shipX_;
    float lineY_;
    float lay_;
    int frame_ = 0;
    int shots_ = 0;
};

} // namespace trenzel
