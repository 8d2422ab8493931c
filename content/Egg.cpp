/*
 * Drives an enemy whose six shell plates are child objects around a core, together with the
 * controllers that fly it. A controller steps through arrive, hold and back, moving the egg by
 * eased increments; hold opens and shuts the shell and calls the subclass's release() for the
 * load. The egg turns the open flag into a gradual slide of its plates in onUpdate, and while a
 * plate lives its core ignores contact wear. Loads are placed by taking a muzzle point from the
 * egg's frame to the world, then into the new object's layer where needed.
 */
#include "content/Egg.h"

#include <cmath>

#include "content/EnemyOperations.h"
#include "content/Mine.h"
#include "content/Missile.h"
#include "media/Audio.h"
#include "player/LaserBit.h"
#include "vesk/matrix44.h"
#include "world/EffectMedia.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Kinds.h"
#include "world/Solid.h"

namespace trenzel {

namespace {

constexpr float degree = 3.14159265358979f / 180.0f;

// Takes the low corner first, while Box is given the high corner first, so the two are swapped
// here.
vesk::Box corners(float x0, float y0, float z0, float x1, float y1, float z1)
{
    return vesk::Box(vesk::vector4(x1, y1, z1, 1), vesk::vector4(x0, y0, z0, 1));
}

vesk::vector4 turnedAboutZ(const vesk::vector4& v, float degrees)
{
    return vesk::transformDirection(vesk::rotationMatrix(degrees, 0, 0, 1), v);
}

} // namespace

// The order must match partBoxes, and Egg_Mine::release pairs indices 0 and 1 with the +y and −y
// muzzles.
const vesk::vector4 Egg::partAxes[partCount] = {
    vesk::vector4(0, 1, 0, 0), vesk::vector4(0, -1, 0, 0), vesk::vector4(1, 0, 0, 0),
    vesk::vector4(-1, 0, 0, 0), vesk::vector4(0, 0, 1, 0), vesk::vector4(0, 0, -1, 0),
};

// Plates of 28 × 28 standing 11 to 17 out from the core's centre.
const vesk::Box Egg::partBoxes[partCount] = {
    corners(-14, 11, -14, 14, 17, 14), corners(-14, -17, -14, 14, -11, 14), corners(11, -14, -14, 17, 14, 14),
    corners(-17, -14, -14, -11, 14, 14), corners(-14, -14, 11, 14, 14, 17), corners(-14, -14, -17, 14, 14, -11),
};

Egg::Parts::Parts() { setLife(partLife); }

void Egg::Parts::onCollide(CollideMessage* message)
{
    ChildEnemy::onCollide(message);
    GameObject* other = message->getFrom();
    // The base handler above may already have killed this part, so the state is checked again
    // before more damage is sent.
    if (!other || isKilled())
        return;
    Solid* solid = toSolid(other);
    if (solid && solid->getVolume() >= crushingVolume)
        getMessageServer()->sendDestroy(other, this, DestroyMessage::NORMAL);
    else
        contactDamage(this, other, partWear);
}

Egg::Egg()
{
    setBox(vesk::Box(vesk::vector4(10, 10, 10, 0)));
    setLife(5);
    setChargeAward(25);
    for (int i = 0; i < partCount; ++i) {
        parts_[i] = new Parts;
        parts_[i]->setBox(partBoxes[i]);
        parts_[i]->setParent(this);
    }
    // The egg's group for the whole shell, so that it never wears on its own core or on what
    // the egg releases.
    setGroup(getGroup());
}

bool Egg::hasShell() const
{
    // A part killed since the last update is still in parts_, so a non-null pointer alone does not
    // count as shell.
    for (Parts* p : parts_)
        if (p && !p->isKilled())
            return true;
    return false;
}

void Egg::onUpdate(UpdateMessage* message)
{
    Chain::onUpdate(message);
    if (opening_ && out_ < openOut)
        out_ = std::fmin(out_ + 1.0f, openOut);
    else if (!opening_ && out_ > 0)
        out_ = std::fmax(out_ - 1.0f, 0.0f);
    // Killed parts are dropped before the slide is applied. The boxes already include the shut
    // offset, so the position carries just the slide: fully open, the +y plate spans 21 to 27
    // along y.
    for (int i = 0; i < partCount; ++i) {
        if (parts_[i] && parts_[i]->isKilled())
            parts_[i] = nullptr;
        if (parts_[i]) {
            const vesk::vector4 at = partAxes[i] * out_;
            parts_[i]->setPosition(vesk::vector4(at.x, at.y, at.z, 1));
        }
    }
    move(getVelocity());
}

void Egg::onCollide(CollideMessage* message)
{
    Chain::onCollide(message);
    GameObject* other = message->getFrom();
    if (!other || isKilled() || hasShell())
        return;
    contactDamage(this, other, coreWear);
}

void Egg::onDestroy(DestroyMessage* message)
{
    // Read before the base handler, which may mark the egg destroyed; a repeated message then
    // plays no second sound.
    const bool first = !isDestroyed();
    Chain::onDestroy(message);
    if (first)
        playSound("explosion2.wav", SoundChannel::enemy);
}

void Egg::setGroup(unsigned group)
{
    Chain::setGroup(group);
    for (Parts* p : parts_)
        if (p)
            p->setGroup(group);
}

Egg_Controler::Egg_Controler(float distance, bool followScroll)
    : EnemyControler(&Egg_Controler::arrive), distance_(distance), followScroll_(followScroll)
{
}

void Egg_Controler::setObject(GameObject* o)
{
    EnemyControler::setObject(o);
    if (Egg* e = egg()) {
        initialDirection_ = e->getDirection();
        glide_ = initialDirection_ * distance_;
    }
}

void Egg_Controler::onUpdate(UpdateMessage* message)
{
    EnemyControler::onUpdate(message);
    // The phase step in the base update can end the egg, hence the second look at it before the
    // scroll is added.
    if (followScroll_ && egg() && !egg()->isKilled())
        egg()->move(scrollInLayer());
}

bool Egg_Controler::hasPart(int i)
{
    Egg* e = egg();
    return e && e->getPart(i) && !e->getPart(i)->isKilled();
}

vesk::vector4 Egg_Controler::worldPoint(float x, float y)
{
    return vesk::transformPoint(egg()->getMatrix(), vesk::vector4(x, y, 0, 1));
}

vesk::vector4 Egg_Controler::worldDirection()
{
    Egg* e = egg();
    if (!e->getParent())
        return e->getDirection();
    return vesk::transformDirection(e->getParentMatrix(), e->getDirection());
}

void Egg_Controler::arrive()
{
    Egg* e = egg();
    const int k = getPhaseFrame() + 1;
    const float t = 90.0f * degree / arriveFrames;
    const float s = std::sin(t * static_cast<float>(k));
    // Moving by the difference of two sines leaves room for other movement such as the scroll, and
    // the steps sum to exactly glide_. For a distance of 300 the first step is about 2.6 and the
    // last about 0.01.
    e->move(glide_ * (s - std::sin(t * static_cast<float>(k - 1))));
    // Turned from the stored first direction, not the current one, so rounding does not build up.
    // At frame 60 the sine is 0.5, which is one full turn; at 180 the egg faces its first
    // direction again.
    e->setDirection(turnedAboutZ(initialDirection_, arriveTurn * s));
    if (k >= arriveFrames)
        setPhase(&Egg_Controler::hold);
}

void Egg_Controler::hold()
{
    Egg* e = egg();
    const int k = getPhaseFrame() + 1;
    if (k == 1) {
        e->open();
        release();
    }
    if (k == closeAt)
        e->close();
    if (k >= backAt) {
        // glide_ is reused for the retreat, taken from the heading at this moment.
        glide_ = e->getDirection() * -backDistance;
        setPhase(&Egg_Controler::back);
    }
}

void Egg_Controler::back()
{
    Egg* e = egg();
    const int k = getPhaseFrame() + 1;
    const float t = 90.0f * degree / backFrames;
    // The cosine differences also sum to one, but start slowly: about 0.03 in the first frame and
    // 3.9 in the last.
    e->move(glide_ * (std::cos(t * static_cast<float>(k - 1)) - std::cos(t * static_cast<float>(k))));
    if (k >= backFrames)
        getMessageServer()->sendKill(nullptr, e);
}

void Egg_Mine::release()
{
    const float sides[2] = {1.0f, -1.0f};
    for (int i = 0; i < 2; ++i) {
        if (!hasPart(i))
            continue;
        MiniBurstMine* m = new MiniBurstMine;
        // The inverse matrix takes world coordinates into the layer the mine hangs under, which
        // need not be the egg's.
        const vesk::matrix44 layer = m->getParentInverseMatrix();
        const vesk::vector4 from = worldPoint(0, muzzleY * sides[i]);
        m->setPosition(vesk::transformPoint(layer, from));
        vesk::vector4 out = from - egg()->getPosition();
        out.w = 0;
        m->setVelocity(vesk::transformDirection(layer, vesk::normalise(out)) * pushSpeed);
        m->setGroup(egg()->getGroup());
    }
}

void Egg_Missile::release()
{
    // Unlike the mines, both missiles leave whether or not the side plates are still there.
    for (float y : {muzzleY, -muzzleY}) {
        Missile* m = new Missile;
        const vesk::matrix44 layer = m->getParentInverseMatrix();
        m->setPosition(vesk::transformPoint(layer, worldPoint(muzzleX, y)));
        m->setDirection(vesk::transformDirection(layer, worldDirection()));
        m->setGroup(egg()->getGroup());
        m->setFollowScroll(isFollowingScroll());
    }
}

void Egg_Laser::release()
{
    const vesk::vector4 heading = worldDirection();
    for (float y : {muzzleY, -muzzleY}) {
        const vesk::vector4 from = worldPoint(0, y);
        // Start and end are passed as world points, without the layer conversion the other loads
        // make.
        auto* bit = new LaserBit(from, from + heading * bitTravel, egg(), bitFrames);
        bit->setDirection(heading);
    }
}

} // namespace trenzel
