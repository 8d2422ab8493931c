/*
 * Gives the small hatch its plates, box and contact rules, and defines controllers that run a
 * timed script on a hatch. Each script first counts delay_ down and then steps frame_, whose marks
 * open the door and launch bolts or a laser. Neither counter moves while there is no live hatch.
 */
#include "content/SmallHatch.h"

#include "content/Bolt.h"
#include "content/EnemyOperations.h"
#include "player/Laser.h"
#include "world/IMessageServer.h"
#include "world/Kinds.h"

namespace trenzel {

namespace {

// Callers give the low corner first; Box takes the high corner first.
vesk::Box corners(float x0, float y0, float z0, float x1, float y1, float z1)
{
    return vesk::Box(vesk::vector4(x1, y1, z1, 1), vesk::vector4(x0, y0, z0, 1));
}

} // namespace

// The large hatch's plates fitted to a body of 50 × 60 × 30.
const vesk::Box SmallHatch::plates[plateCount] = {
    corners(0, -24, 12, 45, 24, 21),  corners(0, -30, -15, 50, 30, -12), corners(45, -24, -12, 50, 24, 18),
    corners(0, -24, -12, 5, 24, 18),  corners(0, 24, -12, 50, 30, 18),   corners(0, -30, -12, 50, -24, 18),
    corners(0, -21, 15, 32.5f, 21, 25),
};

SmallHatch::SmallHatch() : HatchBase(doorFrames, plates)
{
    setBox(corners(0, -30, -15, 50, 30, 15));
    setLife(30);
    setChargeAward(40);
}

void SmallHatch::onCollide(CollideMessage* message)
{
    HatchBase::onCollide(message);
    GameObject* other = message->getFrom();
    if (!other || isKilled())
        return;
    if (toGround(other))
        getMessageServer()->sendDestroy(other, this, DestroyMessage::NORMAL);
    else
        contactDamage(this, other, 0.2f);
}

Hatch_Bolt::Hatch_Bolt(int delay) : delay_(delay) {}

IControler* Hatch_Bolt::boltControler() { return new Bolt_Rush; }

IControler* Hatch_Bolt2::boltControler() { return new Bolt_Straight; }

void Hatch_Bolt::onUpdate(UpdateMessage* message)
{
    Hatch_Controler::onUpdate(message);
    HatchBase* h = hatch();
    if (!h || h->isKilled())
        return;
    // The script waits at frame 0 while this counts down: a delay of 2 opens the door on the third
    // update, 0 or less on the first.
    if (delay_ >= 1) {
        --delay_;
        return;
    }
    const int k = frame_++;
    if (k == 0)
        h->open();
    // Counted from firstBolt, so a bolt always comes there, but at lastBolt only when the spacing
    // lands on it. The virtual boltControler decides how each one moves.
    if (k >= firstBolt && k <= lastBolt && (k - firstBolt) % boltSpacing == 0)
        placeAtHatch(new Bolt)->setControler(boltControler());
    if (k == closeAt)
        h->close();
}

Hatch_Laser::Hatch_Laser(int delay) : delay_(delay) {}

void Hatch_Laser::onUpdate(UpdateMessage* message)
{
    Hatch_Controler::onUpdate(message);
    HatchBase* h = hatch();
    if (!h || h->isKilled())
        return;
    if (delay_ >= 1) {
        --delay_;
        return;
    }
    const int k = frame_++;
    if (k == 0)
        h->open();
    if (k == fireAt)
        new Laser(h, h);
}

} // namespace trenzel
