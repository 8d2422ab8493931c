/*
 * Moves the boss arena's cells with the scroll and wears down the breakable ones. Both kinds run
 * their base update first and then shift by the scroll velocity in x and y. A CellBlock also shows
 * its lost life as a glow, and answers contact with a guard by sending itself damage or a destroy
 * message in the guard's name.
 */
#include "content/stage3/Cell.h"

#include "content/stage3/BossParts.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Message.h"

namespace trenzel::stage3 {

namespace {

// Laid below the field; gone once past its top.
const vesk::Box cellBound(vesk::vector4(1000.0f, 460.0f, 1000.0f, 1.0f), vesk::vector4(-1000.0f, -600.0f, -1000.0f, 1.0f));

void rideScroll(HavePosition<IGround>& cell)
{
    const vesk::vector4& scroll = getScrollVelocity();
    cell.move(vesk::vector4(scroll.x, scroll.y, 0.0f, 0.0f));
}

} // namespace

CellBlock::CellBlock(const vesk::vector4& position)
{
    setBox(vesk::Box(vesk::vector4(halfSize, halfSize, halfSize, 0.0f)));
    setBound(cellBound);
    setLife(life);
    setPosition(position);
}

void CellBlock::onUpdate(UpdateMessage* message)
{
    Base::onUpdate(message);
    rideScroll(*this);
    // Wear shows as a red glow.
    const float worn = 1.0f - getLife() / life;
    setEmission(vesk::vector4(0.6f * worn, 0.05f * worn, 0.0f, 1.0f));
}

void CellBlock::onCollide(CollideMessage* message)
{
    Base::onCollide(message);
    auto* guard = dynamic_cast<Boss::Guard*>(message->getFrom());
    // The base handler has run by now, so a cell that is already destroyed gets no further
    // message.
    if (!guard || isDestroyed())
        return;
    // The inner ring cuts straight through a row; the outer one grinds it down.
    if (guard->isOuter())
        getMessageServer()->sendDamage(guard, this, guardWear, nullptr);
    else
        getMessageServer()->sendDestroy(guard, this, DestroyMessage::NORMAL);
}

CellGround::CellGround(const vesk::vector4& position)
{
    setBox(vesk::Box(vesk::vector4(halfSize, halfSize, halfSize, 0.0f)));
    setBound(cellBound);
    setPosition(position);
    setEmission(vesk::vector4(0.05f, 0.15f, 0.35f, 1.0f));
}

void CellGround::onUpdate(UpdateMessage* message)
{
    Ground::onUpdate(message);
    rideScroll(*this);
}

} // namespace trenzel::stage3
