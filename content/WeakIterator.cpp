/*
 * Builds an enemy inside a ring of guards, and the controllers that move it and have it send out
 * laser bits. The guards hang under a layer that follows the enemy without taking its rotation;
 * they shrug off damage and leave when their owner does, in the same manner. The controllers run
 * in phases along sine easing and create separate shooter objects, which pace their own shots and
 * kill themselves when done or when the enemy is gone.
 */
#include "content/WeakIterator.h"

#include <cmath>

#include "media/Audio.h"
#include "player/LaserBit.h"
#include "vesk/matrix44.h"
#include "world/EffectMedia.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Message.h"
#include "world/NearestPlayer.h"
#include "world/ObjectDraw.h"

namespace trenzel {

namespace {

constexpr double degree = 3.14159265358979323846 / 180.0;

const vesk::vector4 zAxis(0.0f, 0.0f, 1.0f, 0.0f);

vesk::vector4 onCircle(float degrees, float radius)
{
    const double r = static_cast<double>(degrees) * degree;
    return vesk::vector4(radius * static_cast<float>(std::cos(r)), radius * static_cast<float>(std::sin(r)), 0.0f, 0.0f);
}

vesk::vector4 turnedAboutZ(const vesk::vector4& v, float degrees)
{
    return vesk::transformDirection(vesk::rotationMatrix(degrees, 0, 0, 1), v);
}

// The unit vector in the screen plane from p to the nearest ship (straight down with none
// apart, so the pattern still has a line).
vesk::vector4 towardsShip(const vesk::vector4& p)
{
    vesk::vector4 d = nearestPlayerPosition(p) - p;
    d.z = 0.0f;
    d.w = 0.0f;
    // Tested before normalising, which would divide by zero with the ship exactly on p; a NaN
    // length also ends up here.
    if (!(vesk::length(d) > 0.0f))
        return vesk::vector4(0.0f, -1.0f, 0.0f, 0.0f);
    return vesk::normalise(d);
}

bool gone(GameObject* o) { return !o || o->isKilled() || o->isDestroyed(); }

// Sets the emission back to black after drawing, as it is drawing state that would otherwise tint
// whatever is drawn next.
template <class Draw>
void withEmission(const float rgba[4], Draw draw)
{
    setEmission(rgba);
    draw();
    static const float none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    setEmission(none);
}

} // namespace

const vesk::vector4 WeakIterator::guardHalf(6.0f, 12.0f, 12.0f, 0.0f);

WeakIterator::WeakIterator()
{
    setBox(vesk::Box(vesk::vector4(halfSize, halfSize, halfSize, 0.0f)));
    setLife(life);
    setChargeAward(chargeAward);
    setAxis(vesk::vector4(1.0f, 1.0f, 1.0f, 0.0f));
    setRotateSpeed(spin);
    // The layer comes before the guards, which take it as their parent. Guard i of n sits at 360°
    // × i ÷ n.
    ring_ = new GuardLayer(this, ringSpin);
    for (int i = 0; i < guardCount; ++i)
        guards_.push_back(new Guard(this, ring_, 360.0f * static_cast<float>(i) / guardCount, guardRadius, guardHalf));
}

// Body and ring flip together, so a second call restores both spins.
void WeakIterator::reverseSpin()
{
    reversed_ = !reversed_;
    setRotateSpeed(-getRotateSpeed());
    if (ring_)
        ring_->setRotateSpeed(-ring_->getRotateSpeed());
}

void WeakIterator::onDestroy(DestroyMessage* message)
{
    // Read before the base handler runs, so that a repeated Destroy neither replaces the flags nor
    // plays the sound again. The flags are stored first because the guards pass them on in their
    // own Destroy.
    const bool first = !isDestroyed();
    if (first)
        destroyFlags_ = message->getFlags();
    Chain::onDestroy(message);
    if (first)
        playSound("explosion2.wav", SoundChannel::enemy);
}

void WeakIterator::draw()
{
    // A cold blue-white heart that reads apart from its darker guards (the hit flash wins).
    if (isFlashing()) {
        Chain::draw();
        return;
    }
    static const float heart[4] = {0.2f, 0.35f, 0.55f, 1.0f};
    withEmission(heart, [this] { Chain::draw(); });
}

WeakIterator::GuardLayer::GuardLayer(WeakIterator* owner, float spin) : owner_(owner)
{
    setAxis(zAxis);
    setRotateSpeed(spin);
    // Places the layer at once, so the guards built next hang under a parent that is already where
    // the owner is.
    follow();
}

// Copies the parent and the position but not the rotation, which leaves the layer its own spin.
// The position is relative, so it is right only under the same parent; hence the parent is matched
// first.
void WeakIterator::GuardLayer::follow()
{
    if (owner_->getParent() != getParent())
        setParent(owner_->getParent());
    setPosition(owner_->getRelativePosition());
}

void WeakIterator::GuardLayer::onUpdate(UpdateMessage* message)
{
    // The owner is read only in the step it goes, before the game lets go of it.
    if (owner_ && (owner_->isKilled() || owner_->isDestroyed()))
        owner_ = nullptr;
    // Without an owner the layer is no longer moved along.
    if (owner_)
        follow();
    Chain::onUpdate(message);
}

WeakIterator::Guard::Guard(WeakIterator* owner, GameObject* layer, float degrees, float radius,
                           const vesk::vector4& halfExtents)
    : owner_(owner)
{
    setBox(vesk::Box(halfExtents));
    setLife(life);
    setParent(layer);
    // The offset from the centre doubles as the guard's direction, so it faces outwards: at 90°
    // and radius 50 it stands at (0, 50) facing up. w is 0 for the direction and becomes 1 for the
    // position.
    vesk::vector4 p = onCircle(degrees, radius);
    setDirection(p);
    p.w = 1.0f;
    setPosition(p);
    setGroup(owner->getGroup());
}

void WeakIterator::Guard::onUpdate(UpdateMessage* message)
{
    // Passes the owner's end on to the guard. A destroyed owner is tested first, so that guards
    // break with its flags when it was both destroyed and killed; an owner that was just killed
    // takes them away by Kill. The pointer is cleared before sending, which keeps this to one
    // message and lets onDestroy accept it.
    if (owner_ && !isKilled()) {
        IMessageServer* server = getMessageServer();
        if (owner_->isDestroyed()) {
            const int flags = owner_->getDestroyFlags();
            owner_ = nullptr;
            server->sendDestroy(nullptr, this, flags);
        } else if (owner_->isKilled()) {
            owner_ = nullptr;
            server->sendKill(nullptr, this);
        }
    }
    Chain::onUpdate(message);
}

// Left empty without a call to the base, so hits cost the guard no life.
void WeakIterator::Guard::onDamage(DamageMessage*) {}

void WeakIterator::Guard::onDestroy(DestroyMessage* message)
{
    // A Destroy that comes while the owner still stands is ignored; it gets through once the owner
    // is destroyed or onUpdate has let go of it.
    if (owner_ && !owner_->isDestroyed())
        return;
    Chain::onDestroy(message);
}

void WeakIterator::Guard::glow(float rgba[4]) const
{
    rgba[0] = 0.12f;
    rgba[1] = 0.16f;
    rgba[2] = 0.3f;
    rgba[3] = 1.0f;
}

void WeakIterator::Guard::draw()
{
    float rgba[4];
    glow(rgba);
    withEmission(rgba, [this] { Chain::draw(); });
}

const vesk::vector4 WeakIterator_Sliding::exitDisplacement(0.0f, 400.0f, 0.0f, 0.0f);

WeakIterator_Sliding::WeakIterator_Sliding(bool side)
    : WeakIterator_Sliding(vesk::vector4(side ? -700.0f : 700.0f, -100.0f, 0.0f, 0.0f), side)
{
}

WeakIterator_Sliding::WeakIterator_Sliding(const vesk::vector4& entry, bool side)
    : WeakIterator_Controler(&WeakIterator_Sliding::slide), d_(entry), side_(side)
{
}

// Moves by the difference of two easing values, so the steps of a phase add up to d_ whatever the
// number of frames.
void WeakIterator_Sliding::step(double e0, double e1)
{
    getObject()->move(d_ * static_cast<float>(e1 - e0));
}

void WeakIterator_Sliding::slide()
{
    const int k = getPhaseFrame();
    // The name means this controller's own nested shooter; WeakIterator_Defense has another of the
    // same name.
    if (k == shootAt)
        new ShootPararelLaser(getObject(), side_);
    // Sine easing, quick at first and slow on arrival: halfway through the frames sin 45° ≈ 0.71
    // of the way is done, about 495 of 700 units.
    const double t = 90.0 * degree / phaseFrames;
    step(std::sin(t * k), std::sin(t * (k + 1)));
    if (k + 1 >= phaseFrames) {
        // Swapped after the last slide step, which still needs the entry displacement.
        d_ = exitDisplacement;
        setPhase(&WeakIterator_Sliding::leave);
    }
}

void WeakIterator_Sliding::leave()
{
    const int k = getPhaseFrame();
    // The mirror of the slide, slow at first and then quicker: halfway through, 1 − cos 45° ≈ 0.29
    // of the way is done, about 117 of 400 units.
    const double t = 90.0 * degree / phaseFrames;
    step(1.0 - std::cos(t * k), 1.0 - std::cos(t * (k + 1)));
    if (k + 1 >= phaseFrames) {
        // Off the field by now: it goes without breaking.
        getMessageServer()->sendKill(nullptr, getObject());
        // With no phase left, leave() does not run again and send a second Kill.
        setPhase(nullptr);
    }
}

const vesk::vector4 WeakIterator_Sliding2::entryDisplacement(0.0f, 700.0f, 0.0f, 0.0f);

WeakIterator_Sliding2::WeakIterator_Sliding2() : WeakIterator_Sliding(entryDisplacement, false) {}

// Fixes the firing line once, at creation: u_ points at the ship, origin_ lies behind the iterator
// on that line and axis_ runs across it. With the ship straight below, origin_ is `back` units
// above the iterator. Later moves of the ship or the iterator do not shift the goals.
WeakIterator_Sliding::ShootPararelLaser::ShootPararelLaser(WeakIterator* iterator, bool side) : iterator_(iterator)
{
    const vesk::vector4 at = iterator->getPosition();
    u_ = towardsShip(at);
    origin_ = at - u_ * back;
    origin_.w = 1.0f;
    axis_ = turnedAboutZ(u_, side ? 90.0f : -90.0f);
}

void WeakIterator_Sliding::ShootPararelLaser::onUpdate(UpdateMessage* message)
{
    Optional::onUpdate(message);
    IMessageServer* server = getMessageServer();
    // Checked before the iterator is used; clearing the pointer makes any further update end here
    // too.
    if (gone(iterator_)) {
        iterator_ = nullptr;
        server->sendKill(this, this);
        return;
    }
    ++frame_;
    // The first bit goes out on the first update and the others `interval` frames apart. The count
    // is tested as well because an update may still come before the Kill is handled.
    if ((frame_ - 1) % interval != 0 || shots_ >= count)
        return;
    const int n = shots_++;
    // Goals run along the axis from +reach backwards: shot 2 aims at reach − 2 × spacing. The bit
    // starts from where the iterator is now.
    vesk::vector4 goal = origin_ + axis_ * (reach - spacing * static_cast<float>(n));
    goal.w = 1.0f;
    auto* bit = new LaserBit(iterator_->getPosition(), goal, iterator_, travel);
    bit->setDirection(u_);
    if (shots_ >= count)
        server->sendKill(this, this);
}

const vesk::vector4 WeakIterator_Defense::plateHalf(7.0f, 22.0f, 16.0f, 0.0f);

WeakIterator_Defense::WeakIterator_Defense(bool side) : WeakIterator_Defense(side, placeFor(side)) {}

WeakIterator_Defense::WeakIterator_Defense(bool side, const vesk::vector4& place)
    : WeakIterator_Controler(&WeakIterator_Defense::arrive), side_(side), place_(place.x, place.y, place.z, 1.0f)
{
}

vesk::vector4 WeakIterator_Defense::placeFor(bool side) { return vesk::vector4(side ? 160.0f : -160.0f, 40.0f, 0.0f, 1.0f); }

void WeakIterator_Defense::setObject(GameObject* o)
{
    WeakIterator_Controler::setObject(o);
    // Taken on binding, as arrive() measures its whole path from here. It is a position in the
    // parent's frame, and so place_ is read in that frame too.
    if (WeakIterator* it = getObject())
        start_ = it->getRelativePosition();
}

void WeakIterator_Defense::onUpdate(UpdateMessage* message)
{
    WeakIterator_Controler::onUpdate(message);
    // Dropped once killed, since turnShield() and getShieldFacing() read through this pointer.
    if (shield_ && shield_->isKilled())
        shield_ = nullptr;
    if (shield_)
        turnShield();
}

void WeakIterator_Defense::arrive()
{
    WeakIterator* it = getObject();
    const int k = getPhaseFrame();
    if (k == 0)
        buildShield();
    const double t = 90.0 * degree / arriveFrames;
    const vesk::vector4 d = place_ - start_;
    it->move(d * static_cast<float>(std::sin(t * (k + 1)) - std::sin(t * k)));
    if (k + 1 >= arriveFrames)
        setPhase(&WeakIterator_Defense::hold);
}

void WeakIterator_Defense::hold()
{
    const int k = getPhaseFrame();
    // The lower limit matters: at firstFence − fencePeriod the remainder is 0 as well, and a fence
    // would come too early.
    if (k >= firstFence && (k - firstFence) % fencePeriod == 0)
        new ShootPararelLaser(getObject(), side_);
}

void WeakIterator_Defense::buildShield()
{
    WeakIterator* it = getObject();
    // Made with no spin of its own; turnShield() does the turning.
    shield_ = new WeakIterator::GuardLayer(it, 0.0f);
    // Facing the nearest ship from the start: the plates about 0° of the shield's frame.
    const vesk::vector4 u = towardsShip(it->getPosition());
    shield_->setRotate(static_cast<float>(std::atan2(u.y, u.x) / degree));
    for (int i = 0; i < plates; ++i) {
        // Spreads the plates evenly about 0°: three would stand at −1, 0 and 1 steps, four at
        // −1.5, −0.5, 0.5 and 1.5.
        const float at = plateStep * (static_cast<float>(i) - 0.5f * static_cast<float>(plates - 1));
        auto* plate = new Guard_C(it, shield_, at);
        plates_.push_back(plate);
        it->addGuard(plate);
    }
}

vesk::vector4 WeakIterator_Defense::getShieldFacing() const
{
    if (!shield_)
        return vesk::vector4();
    return onCircle(shield_->getRotate(), 1.0f);
}

// Turns the shield towards the nearest ship by at most shieldTurn degrees a call, so a quick ship
// can get round it.
void WeakIterator_Defense::turnShield()
{
    WeakIterator* it = getObject();
    if (!it)
        return;
    const vesk::vector4 u = towardsShip(it->getPosition());
    const double want = std::atan2(u.y, u.x) / degree;
    // Folds the difference into −180° to 180° to turn the short way: from 170° to −170° it is
    // −340°, which becomes +20°, and the shield goes on through 180°.
    double error = std::fmod(want - shield_->getRotate(), 360.0);
    if (error > 180.0)
        error -= 360.0;
    else if (error < -180.0)
        error += 360.0;
    const double turn = error > shieldTurn ? shieldTurn : (error < -shieldTurn ? -shieldTurn : error);
    // Kept within a turn, so the angle never grows without bound.
    shield_->setRotate(static_cast<float>(std::fmod(shield_->getRotate() + turn, 360.0)));
}

WeakIterator_Defense::Guard_C::Guard_C(WeakIterator* owner, GameObject* layer, float degrees)
    : Guard(owner, layer, degrees, shieldRadius, plateHalf)
{
}

void WeakIterator_Defense::Guard_C::glow(float rgba[4]) const
{
    rgba[0] = 0.35f;
    rgba[1] = 0.22f;
    rgba[2] = 0.05f;
    rgba[3] = 1.0f;
}

// The ship's x and the height of the line are read once here, so the fence stays where it was
// begun even if the ship moves away.
WeakIterator_Defense::ShootPararelLaser::ShootPararelLaser(WeakIterator* iterator, bool side)
    : iterator_(iterator), shipX_(nearestPlayerPosition(iterator->getPosition()).x),
      lineY_(iterator->getPosition().y - below), lay_(side ? -1.0f : 1.0f)
{
}

vesk::vector4 WeakIterator_Defense::ShootPararelLaser::goal(int n) const
{
    // Goals lie on one level line and step away from the ship's x, to the left with the side flag
    // and to the right without: shot 2 is firstOffset + 2 × spacing away.
    return vesk::vector4(shipX_ + (firstOffset + spacing * static_cast<float>(n)) * lay_, lineY_, 0.0f, 1.0f);
}

void WeakIterator_Defense::ShootPararelLaser::onUpdate(UpdateMessage* message)
{
    Optional::onUpdate(message);
    IMessageServer* server = getMessageServer();
    if (gone(iterator_)) {
        iterator_ = nullptr;
        server->sendKill(this, this);
        return;
    }
    ++frame_;
    if ((frame_ - 1) % interval != 0 || shots_ >= count)
        return;
    // shots_ counts on after its value is used, so the first goal is number 0. The bits face
    // straight down wherever the ship is.
    auto* bit = new LaserBit(iterator_->getPosition(), goal(shots_++), iterator_, travel);
    bit->setDirection(vesk::vector4(0.0f, -1.0f, 0.0f, 0.0f));
    if (shots_ >= count)
        server->sendKill(this, this);
}

} // namespace trenzel
