/*
 * Blocks that fall under gravity and turn into missiles when a ship pushes them hard enough.
 * onAccel remembers the pusher's id, onUpdate moves the block by its velocity, and onCollide makes
 * a fast contact with another solid deal damage in the pusher's name. The two concrete blocks
 * differ only in the values their constructors set.
 */
#include "content/DynamicBlock.h"

#include "vesk/matrix44.h"
#include "world/DebugText.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Kinds.h"
#include "world/Message.h"

namespace trenzel {

FallingBlock::FallingBlock(const vesk::Box& box, float life, float chargeAward, float impactDamage, bool breaksOnImpact)
    : impactDamage_(impactDamage), breaksOnImpact_(breaksOnImpact)
{
    setBox(box);
    setLife(life);
    setChargeAward(chargeAward);
    setAcceleration(vesk::vector4(0, -gravity, 0, 0));
}

void FallingBlock::accelerate(const vesk::vector4& d) { setVelocity(getVelocity() + d * getAccelerationScale()); }

void FallingBlock::onAccel(AccelMessage* message)
{
    GameObject* from = message->getFrom();
    // The push is measured as sent, without the block's acceleration scale, so heavy and light
    // blocks count as thrown at the same strength. A later strong push replaces the thrower.
    if (from && toPlayer(from) && vesk::length(message->getAcceleration()) >= throwPush)
        throwerId_ = from->getId();
    Base::onAccel(message);
}

void FallingBlock::onUpdate(UpdateMessage* message)
{
    Base::onUpdate(message);
    // Down in the world: the velocity turned into the layer's frame, as it is now.
    setPosition(getRelativePosition() + vesk::transformDirection(getParentInverseMatrix(), getVelocity()));
}

IPlayer* FallingBlock::getThrower()
{
    if (throwerId_ == 0)
        return nullptr;
    // The id is looked up afresh on each call, so a ship that has since gone yields null, not a
    // stale pointer.
    IPlayer* thrower = toPlayer(getGame().findObject(throwerId_));
    return thrower && !thrower->isKilled() ? thrower : nullptr;
}

void FallingBlock::onCollide(CollideMessage* message)
{
    Base::onCollide(message);
    GameObject* other = message->getFrom();
    if (throwerId_ == 0 || broken_ || isKilled() || !other || !toSolid(other) || toFraction(other) || toPlayer(other))
        return;
    // A thrown block at rest or drifting slowly deals no impact damage.
    if (vesk::length(getVelocity()) < impactSpeed)
        return;
    // This may be null once the thrower is dead; the damage is still sent, with no ship as its
    // sender.
    IPlayer* thrower = getThrower();
    IMessageServer* server = getMessageServer();
    server->sendDamage(thrower, other, impactDamage_, this);
    if (breaksOnImpact_) {
        // One impact however many it touches in the frame.
        broken_ = true;
        server->sendDestroy(thrower, this, DestroyMessage::NORMAL);
    }
}

std::string FallingBlock::toString() { return Base::toString() + debugText("thrower: %u\n", throwerId_); }

DynamicBlock::DynamicBlock()
    : FallingBlock(vesk::Box(vesk::vector4(halfSize, halfSize, halfSize, 0)), 30, 30, 15, true)
{
}

// Heavy: a blast moves it a quarter as far.
PillerBlock::PillerBlock()
    : FallingBlock(vesk::Box(vesk::vector4(halfWidth, halfHeight, halfWidth, 0)), 120, 60, 1.5f, false)
{
    setAccelerationScale(0.25f);
}

} // namespace trenzel
