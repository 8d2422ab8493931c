/*
 * Drives the emitter by one counter, frame_, which picks the glide, the shot or the fade in each
 * update. With the default travel of 20 the beam starts at frame 50 and is told to fade at frame
 * 130.
 */
#include "player/LaserBit.h"

#include "player/Laser.h"
#include "player/WeaponRules.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Message.h"

namespace trenzel {

LaserBit::LaserBit(const vesk::vector4& start, const vesk::vector4& goal, GameObject* owner, int travel)
    : owner_(owner), start_(start), goal_(goal), travel_(travel)
{
    setPosition(start);
    getGame().registerObject(this);
}

void LaserBit::onUpdate(UpdateMessage* message)
{
    HaveDirection<HavePosition<IEffect>>::onUpdate(message);
    // Both pointers are raw, so they are cleared in the update that sees a kill; the null owner_
    // then keeps later updates in this branch.
    if (!owner_ || owner_->isKilled() || (laser_ && laser_->isKilled())) {
        owner_ = nullptr;
        laser_ = nullptr;
        getMessageServer()->sendDestroy(this, this, DestroyMessage::NORMAL);
        return;
    }
    if (frame_ == 0)
        start_ = getPosition();
    if (frame_ < travel_)
        setPosition(bitTravel(start_, goal_, frame_, travel_));
    if (frame_ == travel_ + 30) {
        laser_ = new Laser(this, owner_);
        laser_->setRadius(25.0f);
        laser_->setDamage(0.5f);
        laser_->setGrowth(20.0f);
    }
    if (frame_ == travel_ + 110 && laser_)
        laser_->startFading();
    ++frame_;
}

} // namespace trenzel
