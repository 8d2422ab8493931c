/*
 * Slides a hatch's end plate by a frame count and lets a controller time the release of fighters
 * through it. The controller calls open() and close() on its hatch, which only set a flag and
 * restart the count; the hatch's own update then moves the plate. Fighters start at the hatch's
 * position, facing along its x axis.
 */
#include "content/LargeHatch.h"

#include <cmath>

#include "content/EnemyOperations.h"
#include "content/FighterControlers.h"
#include "world/Kinds.h"

namespace trenzel {

namespace {

constexpr float degree = 3.14159265358979f / 180.0f;

} // namespace

LargeHatch::LargeHatch()
{
    setBox(vesk::Box(vesk::vector4(100, 50, 15, 1), vesk::vector4(0, -50, -15, 1)));
    setLife(80);
    setChargeAward(80);
    setDirection(vesk::vector4(0, 1, 0, 0));
}

void LargeHatch::open()
{
    if (open_)
        return;
    open_ = true;
    doorFrame_ = 0;
}

void LargeHatch::close()
{
    if (!open_)
        return;
    open_ = false;
    doorFrame_ = 0;
}

void LargeHatch::onUpdate(UpdateMessage* message)
{
    HaveDirection::onUpdate(message);
    // doorFrame_ starts at 45, so a new hatch rests at 0 until open() restarts the count. Fifteen
    // frames into opening the angle is 30° and door_ is 12.5.
    if (doorFrame_ < doorFrames) {
        ++doorFrame_;
        const float a = 90.0f * degree * static_cast<float>(doorFrame_) / static_cast<float>(doorFrames);
        door_ = 25.0f * (open_ ? std::sin(a) : std::cos(a));
    }
}

void LargeHatch::onCollide(CollideMessage* message)
{
    HaveDirection::onCollide(message);
    GameObject* other = message->getFrom();
    if (!other || isKilled())
        return;
    if (toGround(other))
        getMessageServer()->sendDamage(other, this, 3.0f, nullptr);
    else
        contactDamage(this, other, 0.1f);
}

Hatch_GenRushFighter::Hatch_GenRushFighter(int period, int delay, bool followScroll)
    : period_(period), delay_(delay), followScroll_(followScroll)
{
}

void Hatch_GenRushFighter::onUpdate(UpdateMessage* message)
{
    TControler::onUpdate(message);
    LargeHatch* h = getObject();
    if (!h)
        return;
    if (delay_ >= 1) {
        --delay_;
        return;
    }
    ++counter_;
    // k runs from 0 to period. With period 200 the hatch opens at count 150, is fully open 45
    // frames later, releases at 200 and closes at 261. The period must exceed 110, or k reaches 60
    // before the release with the door already opened.
    const int k = counter_ % (period_ + 1);
    if (k == period_) {
        // The hatch's world position and heading, turned into the frame the fighter hangs under.
        Fighter* f = new Fighter;
        const vesk::matrix44 layer = f->getParentInverseMatrix();
        f->setPosition(vesk::transformPoint(layer, h->getPosition()));
        f->setDirection(vesk::transformDirection(layer, vesk::transformDirection(h->getMatrix(), vesk::vector4(1, 0, 0, 0))));
        f->setGroup(h->getGroup());
        f->setControler(new Fighter_Rush(90, followScroll_));
    }
    if (k == period_ - 50)
        h->open();
    if (k == 60)
        h->close();
}

} // namespace trenzel
