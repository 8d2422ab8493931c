/*
 * Runs a gun turret made of separate breakable parts, and the two behaviours that fly it. In each
 * update the base runs first, then pointers to dead parts are cleared, then the head turns and the
 * gun's countdown moves on. That countdown drives the gun: at aimFrames or below, the head is
 * locked and glows, and at zero a shot is fired along the stored aim. The behaviours only move the
 * turret and arm it, and leave aiming and firing to the turret itself.
 */
#include "content/FloatingTurret.h"

#include <algorithm>
#include <cmath>

#include "content/Burner.h"
#include "content/EnemyOperations.h"
#include "content/GlowSprite.h"
#include "player/Blaster.h"
#include "vesk/matrix44.h"
#include "world/IMessageServer.h"
#include "world/NearestPlayer.h"
#include "world/ObjectDraw.h"
#include "world/Solid.h"

namespace trenzel {

namespace {

constexpr float degree = 3.14159265358979f / 180.0f;

// Takes the low corner first, whereas the Box constructor takes the high one first.
vesk::Box corners(float x0, float y0, float z0, float x1, float y1, float z1)
{
    return vesk::Box(vesk::vector4(x1, y1, z1, 1), vesk::vector4(x0, y0, z0, 1));
}

const vesk::Box platformBox = corners(-32, -7, -14, 32, 7, 14);
// The breech round the head's pivot, and the barrel out along the head's x.
const vesk::Box breechBox = corners(-10, -9, -10, 10, 9, 10);
const vesk::Box barrelBox = corners(8, -4, -4, FloatingTurret::muzzle, 4, 4);
const float aimGlow[3] = {1.0f, 0.5f, 0.15f};

} // namespace

FloatingTurret::Platform::Platform()
{
    setBox(platformBox);
    setLife(platformLife[currentMode()]);
    setChargeAward(platformAward);
}

void FloatingTurret::Platform::draw()
{
    ChildEnemy::draw();
    const vesk::matrix44 m = getMatrix();
    const float size = burnerSize(13, 2, getGame().getFrame(), 53);
    drawBurners({burnerAt(m, vesk::vector4(-24, -9, 0, 1), size), burnerAt(m, vesk::vector4(24, -9, 0, 1), size)});
}

FloatingTurret::HeadParts::HeadParts(FloatingTurret* turret, const vesk::Box& box) : turret_(turret)
{
    setBox(box);
    setLife(headLife);
    setChargeAward(headAward);
}

void FloatingTurret::HeadParts::draw()
{
    // The turret is checked for null and killed before it is asked for its glow. A glow above 0
    // therefore also proves that turret_ may be used further down.
    const float t = turret_ && !turret_->isKilled() ? turret_->getAimGlow() : 0.0f;
    if (!(t > 0.0f)) {
        ChildEnemy::draw();
        return;
    }
    const float glow[4] = {aimGlow[0] * t, aimGlow[1] * t, aimGlow[2] * t, 1.0f};
    setEmission(glow);
    ChildEnemy::draw();
    // The emission is put back to none so that the glow does not carry over to what is drawn next.
    const float none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    setEmission(none);
    // Both head parts run this code, but only the barrel draws the muzzle light, so it appears
    // once.
    if (turret_->getHead(1) == this)
        drawGlowSprite("burnerb.png", turret_->getMuzzle(), 6.0f + 26.0f * t, 0.0f, 0.4f + 0.6f * t);
}

FloatingTurret::FloatingTurret() : group_(newGroup())
{
    setBound(vesk::Box(vesk::vector4(800, 700, 400, 1), vesk::vector4(-800, -700, -400, 1)));
    platform_ = new Platform;
    platform_->setParent(this);
    platform_->setPosition(vesk::vector4(0, 0, 0, 1));
    platform_->setGroup(group_);
    headLayer_ = new ChildRotLayer;
    headLayer_->setAxis(vesk::vector4(0, 0, 1, 0));
    headLayer_->setParent(this);
    headLayer_->setPosition(vesk::vector4(0, -headDrop, 0, 1));
    // −90 degrees points the barrel straight down, matching the initial aim_ of (0, −1), so
    // drawing and aim agree before the first turn.
    headLayer_->setRotate(-90.0f);
    const vesk::Box boxes[2] = {breechBox, barrelBox};
    for (int i = 0; i < 2; ++i) {
        head_[i] = new HeadParts(this, boxes[i]);
        head_[i]->setParent(headLayer_);
        head_[i]->setPosition(vesk::vector4(0, 0, 0, 1));
        head_[i]->setGroup(group_);
    }
}

void FloatingTurret::setGroup(unsigned group)
{
    group_ = group;
    if (platform_)
        platform_->setGroup(group);
    for (HeadParts* h : head_)
        if (h)
            h->setGroup(group);
}

void FloatingTurret::arm(int delay, int period)
{
    armed_ = true;
    // Armed from within its own step (by its controller), that step is not one of the delay's.
    countdown_ = std::max(delay, 1) + (updating_ ? 1 : 0);
    // A period of at least 41 leaves one update between shots in which the head is free to turn;
    // at 40 or less it would stay locked on its old aim.
    period_ = std::max(period, aimFrames + 1);
}

float FloatingTurret::getAimGlow() const
{
    if (!isAiming())
        return 0.0f;
    // A countdown of 40 gives 0 and 10 gives 0.75. The highest value seen between updates is
    // 0.975, at 1, because reaching 0 resets the countdown at once.
    return 1.0f - static_cast<float>(countdown_) / static_cast<float>(aimFrames);
}

vesk::vector4 FloatingTurret::getMuzzle()
{
    if (!headLayer_)
        return getPosition();
    return vesk::transformPoint(headLayer_->getMatrix(), vesk::vector4(muzzle, 0, 0, 1));
}

void FloatingTurret::onUpdate(UpdateMessage* message)
{
    // The flag covers just the base update, where the controller runs; arm() reads it to correct
    // its delay.
    updating_ = true;
    Base::onUpdate(message);
    updating_ = false;
    if (isKilled())
        return;
    for (HeadParts*& h : head_)
        if (h && h->isKilled())
            h = nullptr;
    if (headLayer_ && headLayer_->isKilled())
        headLayer_ = nullptr;
    if (platform_ && platform_->isKilled()) {
        // Read before the pointer is cleared. Only a destroyed platform breaks up the turret; one
        // that was merely killed does not.
        const bool destroyed = platform_->isDestroyed();
        platform_ = nullptr;
        // The platform carried everything: what is left breaks with the frame it hangs on.
        if (destroyed && !brokenUp_) {
            brokenUp_ = true;
            getMessageServer()->sendDestroy(this, this, DestroyMessage::NORMAL);
        }
        return;
    }
    // Turning comes before counting. At 41 the head turns a last time, the count drops to 40, and
    // the aim then stays fixed for the 40 updates up to the shot.
    turnHead();
    countDown();
}

void FloatingTurret::turnHead()
{
    if (!headLayer_ || isAiming())
        return;
    const vesk::vector4 from = headLayer_->getPosition();
    const vesk::vector4 target = nearestPlayerPosition(from);
    // Depth is left out, so the head aims in the x-y plane only. With a target within 1 unit the
    // direction means little, and the old aim is kept.
    const vesk::vector4 to(target.x - from.x, target.y - from.y, 0, 0);
    if (!(vesk::length(to) > 1.0f))
        return;
    aim_ = vesk::normalise(to);
    // aim_ stays in world axes for the shot, while the layer's angle is relative to the turret, so
    // the direction is turned into the turret's frame first. A local (0, −1) gives −90 degrees.
    const vesk::vector4 local = vesk::transformDirection(getInverseMatrix(), aim_);
    headLayer_->setRotate(std::atan2(local.y, local.x) / degree);
}

void FloatingTurret::countDown()
{
    if (!armed_)
        return;
    const vesk::vector4 p = getPosition();
    // The field is only checked at 41, the last count before aiming. Higher counts run down
    // outside it too, and an aim once begun is carried through to its shot.
    const bool inField = std::fabs(p.x) < fieldHalfWidth && std::fabs(p.y) < fieldHalfHeight;
    // Out of the field it waits, ready to take aim as soon as it comes in.
    if (!inField && countdown_ == aimFrames + 1)
        return;
    if (--countdown_ > 0)
        return;
    // Reset before the barrel check, so a head without its barrel goes on cycling and never counts
    // below zero.
    countdown_ = period_;
    // Without its barrel the head has nothing to fire from.
    if (!head_[1])
        return;
    // The shot starts from where the muzzle is now but flies along the aim locked 40 updates ago.
    new Blaster(getMuzzle(), aim_, head_[1]);
    ++shots_;
}

FloatingTurret_Fall::FloatingTurret_Fall(float stopHeight)
    : FloatingTurret_Controler(&FloatingTurret_Fall::fall), stop_(stopHeight)
{
}

void FloatingTurret_Fall::setObject(GameObject* o)
{
    // The base must store the object first, because turret() reads it back; it is null when there
    // is no object to arm.
    FloatingTurret_Controler::setObject(o);
    if (FloatingTurret* t = turret())
        t->arm(firstShot, period[currentMode()]);
}

int FloatingTurret_Fall::getStage() const
{
    if (getPhase() == &FloatingTurret_Fall::fall)
        return 0;
    return getPhase() == &FloatingTurret_Fall::settle ? 1 : 2;
}

void FloatingTurret_Fall::fall()
{
    // From rest it takes 59 frames to reach the limit of 3.5.
    speed_ = std::min(speed_ + gravity, maxFall);
    turret()->move(vesk::vector4(0, -speed_, 0, 0));
    // The height is measured in the parent's frame. The turret may pass it by up to one frame's
    // fall before settling begins.
    if (turret()->getRelativePosition().y <= stop_)
        setPhase(&FloatingTurret_Fall::settle);
}

void FloatingTurret_Fall::settle()
{
    const int k = getPhaseFrame() + 1;
    speed_ *= settleDamping;
    // A slow bob takes over from the fall as it dies away.
    const float bob = 0.25f * std::sin(static_cast<float>(k) * 3.0f * degree) * (1.0f - speed_ / maxFall);
    turret()->move(vesk::vector4(0, bob - speed_, 0, 0));
    if (k >= settleFrames) {
        // The small remainder of the fall is cleared so that sinking starts from rest.
        speed_ = 0;
        setPhase(&FloatingTurret_Fall::sink);
    }
}

void FloatingTurret_Fall::sink()
{
    speed_ = std::min(speed_ + gravity, maxFall);
    turret()->move(vesk::vector4(0, -speed_, 0, 0));
}

FloatingTurret_Wait::FloatingTurret_Wait(const vesk::vector4& slot)
    : FloatingTurret_Controler(&FloatingTurret_Wait::glide), slot_(slot.x, slot.y, slot.z, 1)
{
}

void FloatingTurret_Wait::setObject(GameObject* o)
{
    FloatingTurret_Controler::setObject(o);
    // The glide starts from the position held at binding, so the turret must be placed before it
    // gets this controller.
    if (FloatingTurret* t = turret())
        start_ = t->getRelativePosition();
}

void FloatingTurret_Wait::glide()
{
    const int k = getPhaseFrame() + 1;
    // Halfway, at k = 75, the sine is 0.707, so most of the distance is covered early and the
    // turret slows into the slot. At k = 150 it is 1, which lands it on the slot.
    const float s = std::sin(90.0f * degree * static_cast<float>(k) / static_cast<float>(glideFrames));
    turret()->setPosition(start_ + (slot_ - start_) * s);
    if (k >= glideFrames) {
        turret()->arm(FloatingTurret::aimFrames + 20, period[currentMode()]);
        setPhase(&FloatingTurret_Wait::hold);
    }
}

void FloatingTurret_Wait::hold()
{
    const int k = getPhaseFrame() + 1;
    // At 2 degrees a frame a full bob takes 180 frames. It begins at 6 × sin 2° = 0.2 above the
    // slot, so there is no jump after the glide.
    const float y = bob * std::sin(static_cast<float>(k) * 2.0f * degree);
    turret()->setPosition(slot_ + vesk::vector4(0, y, 0, 0));
}

} // namespace trenzel
