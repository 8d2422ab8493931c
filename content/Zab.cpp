/*
 * Sends contacts of the core and its arms through one test, which breaks the zab on ground or, at
 * speed, on an enemy of another group that it damages. A ship's push leaves only the ship's id,
 * which is looked up again when credit is due. The behaviours switch acceleration on and off by
 * frame number, and the zab's own update moves it by its velocity.
 */
#include "content/Zab.h"

#include "vesk/matrix44.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Kinds.h"
#include "world/Message.h"
#include "world/NearestPlayer.h"
#include "world/Solid.h"

namespace trenzel {

namespace {

vesk::Box corners(float x0, float y0, float z0, float x1, float y1, float z1)
{
    return vesk::Box(vesk::vector4(x1, y1, z1, 1), vesk::vector4(x0, y0, z0, 1));
}

} // namespace

const vesk::Box Zab::partBoxes[partCount] = {
    corners(2, 2, -4, 25, 25, 4),
    corners(-25, 2, -4, -2, 25, 4),
    corners(-25, -25, -4, -2, -2, 4),
    corners(2, -25, -4, 25, -2, 4),
};

void Zab::Parts::onCollide(CollideMessage* message)
{
    ChildEnemy::onCollide(message);
    if (!isKilled() && zab_ && !zab_->isKilled())
        zab_->touch(message->getFrom());
}

Zab::Zab()
{
    setBox(vesk::Box(vesk::vector4(10, 10, 10, 0)));
    setLife(1);
    setChargeAward(25);
    for (int i = 0; i < partCount; ++i) {
        parts_[i] = new Parts(this);
        parts_[i]->setBox(partBoxes[i]);
        parts_[i]->setParent(this);
    }
    // The arms did not exist when the core got its group, so setting the same group again hands it
    // down to them.
    setGroup(getGroup());
}

void Zab::setGroup(unsigned group)
{
    Chain::setGroup(group);
    for (Parts* p : parts_)
        if (p)
            p->setGroup(group);
}

GameObject* Zab::getBlaster()
{
    if (blaster_ == 0)
        return nullptr;
    GameObject* ship = getGame().findObject(blaster_);
    if (!ship || ship->isKilled()) {
        blaster_ = 0;
        return nullptr;
    }
    return ship;
}

void Zab::onUpdate(UpdateMessage* message)
{
    Chain::onUpdate(message);
    // Slots of killed arms are emptied here, which is why setGroup() tests each one for null.
    for (Parts*& p : parts_)
        if (p && p->isKilled())
            p = nullptr;
    getBlaster();
    move(getVelocity());
}

void Zab::onAccel(AccelMessage* message)
{
    Chain::onAccel(message);
    GameObject* from = message->getFrom();
    if (from && toPlayer(from))
        blaster_ = from->getId();
}

void Zab::onCollide(CollideMessage* message)
{
    Chain::onCollide(message);
    touch(message->getFrom());
}

void Zab::touch(GameObject* other)
{
    // Core and arms may touch in one pass; it breaks once.
    if (!other || spent_ || isKilled() || other->isKilled())
        return;
    Solid* solid = toSolid(other);
    if (!solid || toFraction(other))
        return;
    IMessageServer* server = getMessageServer();
    if (toGround(other)) {
        spent_ = true;
        server->sendDestroy(other, this, DestroyMessage::NORMAL);
        return;
    }
    // Contact at exactly ramSpeed or slower, or within the group, returns with spent_ still false,
    // so a later push can still turn the zab into a ram.
    if (!toEnemy(other) || solid->getGroup() == getGroup() || vesk::length(getVelocity()) <= ramSpeed)
        return;
    GameObject* ship = getBlaster();
    // Without a ship the zab itself is named, which credits no one.
    GameObject* credit = ship ? ship : this;
    spent_ = true;
    server->sendDamage(credit, other, ramDamage, this);
    server->sendDestroy(credit, this, DestroyMessage::NORMAL);
}

namespace {

// Turns a world direction into the parent's frame, where the acceleration is set; without a parent
// the two frames are the same.
vesk::vector4 inLayer(Zab* z, const vesk::vector4& v)
{
    if (z->getParent())
        return vesk::transformDirection(z->getParentInverseMatrix(), v);
    return v;
}

} // namespace

Zab_Straight::Zab_Straight(const vesk::vector4& direction, bool followScroll)
    : Zab_Controler(followScroll), direction_(vesk::normalise(vesk::vector4(direction.x, direction.y, direction.z, 0)))
{
}

void Zab_Straight::run()
{
    // Thrust lasts 15 frames, 60 to 74, so it adds about 15 × 0.1 = 1.5 to the speed, too little
    // to ram from rest.
    const int k = frame();
    if (k == pushAt)
        zab()->setAcceleration(direction_ * thrust);
    if (k == stopAt) {
        zab()->setAcceleration(vesk::vector4(0, 0, 0, 0));
        setPhase(nullptr);
    }
}

Zab_Rush::Zab_Rush(bool followScroll) : Zab_Controler(followScroll) {}

void Zab_Rush::run()
{
    Zab* z = zab();
    const int k = frame();
    if (k == pushAt) {
        vesk::vector4 toward = nearestPlayerPosition(z->getPosition()) - z->getPosition();
        toward.w = 0;
        // The aim is taken once, at pushAt. On top of its target the zab has no direction to
        // normalise and gets no thrust.
        if (vesk::length(toward) > 0.0f)
            z->setAcceleration(inLayer(z, vesk::normalise(toward)) * thrust);
    }
    if (k == stopAt) {
        z->setAcceleration(vesk::vector4(0, 0, 0, 0));
        setPhase(nullptr);
    }
}

} // namespace trenzel
