/*
 * Moves a spinning bar and loosens it from its boss when the ship pushes it. onAccel handles the
 * change of side once, while onUpdate carries the speed, wears off any excess and removes the bar
 * outside the field.
 */
#include "content/stage5/LaserBar.h"

#include "player/WeaponRules.h"
#include "world/IMessageServer.h"
#include "world/Kinds.h"
#include "world/Message.h"
#include "world/Solid.h"

namespace trenzel::stage5 {

LaserBar::LaserBar(const vesk::vector4& p, const vesk::vector4& velocity, unsigned group)
{
    setBox(vesk::Box(vesk::vector4(halfLength, halfWidth, halfWidth, 0.0f)));
    setAxis(vesk::vector4(0.0f, 0.0f, 1.0f, 0.0f));
    setRotateSpeed(spin);
    setAccelerationScale(pushScale);
    setVelocity(velocity);
    setEmission(vesk::vector4(0.3f, 0.5f, 1.2f, 1.0f));
    setGroup(group);
    setPosition(vesk::vector4(p.x, p.y, 0.0f, 1.0f));
}

void LaserBar::onUpdate(UpdateMessage* message)
{
    LaserBarBase::onUpdate(message);
    // The base update may have ended the bar, which must then neither move nor send a kill.
    if (isKilled())
        return;
    ++frame_;
    // A push's extra speed dies away; the bar never slows below its own.
    vesk::vector4 v = getVelocity();
    // At 0.985 a frame, a bar pushed to 3.2 needs about 46 frames to return to 1.6.
    if (vesk::length(v) > speed)
        v = v * decay;
    v.z = 0.0f;
    setVelocity(v);
    move(v);
    if (frame_ > 60 && isOffScreen(getPosition(), offScreen))
        getMessageServer()->sendKill(this, this);
}

void LaserBar::onAccel(AccelMessage* message)
{
    LaserBarBase::onAccel(message);
    if (!knocked_ && toPlayer(message->getFrom())) {
        knocked_ = true;
        setGroup(newGroup());
        setEmission(vesk::vector4(0.9f, 0.8f, 0.4f, 1.0f));
    }
}

} // namespace trenzel::stage5
