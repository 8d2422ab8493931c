#pragma once
// The breakable enemy body: life with hit flash, a drawn box that is also its collision box, a
// parent frame, a bound box, and a controller that carries its behaviour. Damage is credited to
// the last ship that hit it in the frame; destroyed, it leaves explosions and (unless told
// otherwise) debris by its volume, and gives the ship that destroyed it its charge award.
//
// Enemy hangs under the world's root layer; ChildEnemy is a part of another object and is not
// held to its bound while an ancestor is a solid.

#include <string>

#include "world/Breakable.h"
#include "world/Box.h"
#include "world/HaveBoxBound.h"
#include "world/HaveBoxCollision.h"
#include "world/HaveControler.h"
#include "world/HaveHitFlash.h"
#include "world/HaveParent.h"
#include "world/HavePosition.h"
#include "world/Kinds.h"

namespace trenzel {

class BasicEnemy
    : public HaveBoxBound<HaveParent<HaveBoxCollision<HaveHitFlash<Box<HaveControler<HavePosition<Breakable<IEnemy>>>>>>>> {
public:
    // Everything under the bound box.
    using Framed = HaveParent<HaveBoxCollision<HaveHitFlash<Box<HaveControler<HavePosition<Breakable<IEnemy>>>>>>>;
    using Base = HaveBoxBound<Framed>;

    // Registers with the current game.
    BasicEnemy();

    // Kills itself when its world box no longer overlaps its bound.
    virtual void checkBounds();
    // trunc(volume ÷ 37.5³ × k of the mode), trunc(volume ÷ 8000).
    virtual int getDebrisCount();
    virtual int getExplosionCount();
    // The drawing box in world coordinates (the box around its eight placed corners).
    vesk::Box getWorldBox();

    float getChargeAward() const { return chargeAward_; }
    void setChargeAward(float award) { chargeAward_ = award; }
    // The last ship that sent Damage in the current message pass, or null.
    GameObject* getLastAttacker() const { return lastAttacker_; }

    void processMessages() override;
    void onUpdate(UpdateMessage* message) override;
    void onDestroy(DestroyMessage* message) override;
    GameObject* getDamageCredit(DamageMessage* message) override;
    float getDrawPriority() override { return 1.0f; }

protected:
    // Whether the bound applies now (parts of a solid are exempt).
    virtual bool isHeldToBound() { return true; }

private:
    float chargeAward_ = 0.0f;
    GameObject* lastAttacker_ = nullptr;
};

// A free enemy: a child of the world's root layer, so it moves with the world frame.
class Enemy : public BasicEnemy {
public:
    Enemy();
};

// A part attached to another object (set by "setParent"): follows its parent's frame, is
// destroyed or killed with it, and ignores its bound while any ancestor is a solid.
class ChildEnemy : public BasicEnemy {
protected:
    bool isHeldToBound() override;
};

} // namespace trenzel
