/*
 * Fires the stage 3 boss's timed volleys of laser bits. Sweep::onUpdate does the timing: it
 * watches the boss and its core, counts frames, and on a firing frame asks the derived class
 * through skipped() and then line() whether and where the next bit goes. The derived classes only
 * turn a bit's number into a goal and a beam direction. What depends on chance or on the ship's
 * place is settled once, in their constructors.
 */
#include "content/stage3/BossSweeps.h"

#include <cmath>

#include "content/stage3/BossParts.h"
#include "player/LaserBit.h"
#include "world/IMessageServer.h"
#include "world/Message.h"
#include "world/NearestPlayer.h"

namespace trenzel::stage3 {

namespace {

constexpr double degree = 3.14159265358979323846 / 180.0;

vesk::vector4 onCircle(float degrees, float radius)
{
    const double r = static_cast<double>(degrees) * degree;
    return vesk::vector4(radius * static_cast<float>(std::cos(r)), radius * static_cast<float>(std::sin(r)), 0.0f, 0.0f);
}

} // namespace

// The interval is a divisor in onUpdate and must not be zero. The count must be at least 1, since
// the closing kill follows a counted shot.
Boss::Sweep::Sweep(Boss* boss, int count, int interval) : boss_(boss), count_(count), interval_(interval) {}

void Boss::Sweep::onUpdate(UpdateMessage* message)
{
    Optional::onUpdate(message);
    IMessageServer* server = getMessageServer();
    // Once dropped, the boss stays dropped and the sweep ends in this same update, so line() runs
    // only with a boss in hand.
    if (boss_ && boss_->isKilled())
        boss_ = nullptr;
    Core* core = boss_ ? boss_->getStageCore() : nullptr;
    if (!core || !(core->getLife() > 0.0f)) {
        server->sendKill(this, this);
        return;
    }
    ++frame_;
    // Testing frame_ − 1 lets the first update fire: an interval of 10 gives frames 1, 11, 21.
    if ((frame_ - 1) % interval_ != 0 || shots_ >= count_)
        return;
    const int n = shots_++;
    // A skipped bit has already used up its number and its turn, so the beams after the gap keep
    // their time and place.
    if (!skipped(n)) {
        vesk::vector4 goal;
        vesk::vector4 direction;
        line(n, goal, direction);
        goal.w = 1.0f;
        auto* bit = new LaserBit(core->getPosition(), goal, core, travel);
        bit->setDirection(direction);
    }
    if (shots_ >= count_)
        server->sendKill(this, this);
}

// The axis points to the end where the sweep starts, so callers move back along it as n grows. It
// is a unit vector square to the direction, which lets ShootPararelLaser3 blend the two by cosine
// and sine.
void Boss::ShootPararelLaser1::sideLine(int side, vesk::vector4& origin, vesk::vector4& axis, vesk::vector4& direction)
{
    if (side == 0) {
        origin = vesk::vector4(0.0f, 260.0f, 0.0f, 1.0f);
        axis = vesk::vector4(1.0f, 0.0f, 0.0f, 0.0f);
        direction = vesk::vector4(0.0f, -1.0f, 0.0f, 0.0f);
    } else {
        origin = vesk::vector4(0.0f, -260.0f, 0.0f, 1.0f);
        axis = vesk::vector4(-1.0f, 0.0f, 0.0f, 0.0f);
        direction = vesk::vector4(0.0f, 1.0f, 0.0f, 0.0f);
    }
}

Boss::ShootPararelLaser1::ShootPararelLaser1(Boss* boss, int side) : Sweep(boss, count, interval), side_(side) {}

void Boss::ShootPararelLaser1::line(int n, vesk::vector4& goal, vesk::vector4& direction)
{
    vesk::vector4 origin;
    vesk::vector4 axis;
    sideLine(side_, origin, axis, direction);
    goal = origin + axis * (reach - spacing * static_cast<float>(n));
}

Boss::ShootPararelLaser2::ShootPararelLaser2(Boss* boss) : Sweep(boss, count, interval) {}

void Boss::ShootPararelLaser2::line(int n, vesk::vector4& goal, vesk::vector4& direction)
{
    goal = vesk::vector4(-420.0f, 240.0f - spacing * static_cast<float>(n), 0.0f, 1.0f);
    direction = vesk::vector4(1.0f, 0.0f, 0.0f, 0.0f);
}

Boss::ShootPararelLaser3::ShootPararelLaser3(Boss* boss, int side) : Sweep(boss, count, interval), side_(side) {}

void Boss::ShootPararelLaser3::line(int n, vesk::vector4& goal, vesk::vector4& direction)
{
    vesk::vector4 origin;
    vesk::vector4 axis;
    vesk::vector4 down;
    ShootPararelLaser1::sideLine(side_, origin, axis, down);
    goal = origin + axis * (360.0f - spacing * static_cast<float>(n));
    // Leaning back against the way the sweep runs, so the beams lie ahead of the next ones.
    const double r = slant * degree;
    // Side 0 gives about (0.5, −0.87) while the places move left; on side 1 the vector called down
    // points up.
    direction = down * static_cast<float>(std::cos(r)) + axis * static_cast<float>(std::sin(r));
}

Boss::ShootPararelLaser4::ShootPararelLaser4(Boss* boss) : Sweep(boss, count, interval) {}

void Boss::ShootPararelLaser4::line(int n, vesk::vector4& goal, vesk::vector4& direction)
{
    // Each group of four gets −225, −75, 75, 225. The second group negates it and so runs from y =
    // 225 down to −225.
    const float at = spacing * (static_cast<float>(n % 4) - 1.5f);
    if (n < 4) {
        goal = vesk::vector4(at, 260.0f, 0.0f, 1.0f);
        direction = vesk::vector4(0.0f, -1.0f, 0.0f, 0.0f);
    } else {
        goal = vesk::vector4(-420.0f, -at, 0.0f, 1.0f);
        direction = vesk::vector4(1.0f, 0.0f, 0.0f, 0.0f);
    }
}

// The ship's x is read once, here, so the band does not follow it; the boss must not be null.
Boss::ShootPararelLaser11::ShootPararelLaser11(Boss* boss, int count, float spacing)
    : Sweep(boss, count, interval), spacing_(spacing), centre_(nearestPlayerPosition(boss->corePosition()).x)
{
}

void Boss::ShootPararelLaser11::line(int n, vesk::vector4& goal, vesk::vector4& direction)
{
    const float offset = spacing_ * (static_cast<float>(n) - 0.5f * static_cast<float>(getCount() - 1));
    goal = vesk::vector4(centre_ + offset, 260.0f, 0.0f, 1.0f);
    direction = vesk::vector4(0.0f, -1.0f, 0.0f, 0.0f);
}

Boss::ShootPararelLaser12::ShootPararelLaser12(Boss* boss) : Sweep(boss, count, interval), turn_(30.0f * boss->random())
{
}

void Boss::ShootPararelLaser12::line(int n, vesk::vector4& goal, vesk::vector4& direction)
{
    const vesk::vector4 out = onCircle(turn_ + 30.0f * static_cast<float>(n), 1.0f);
    // The core's position is read anew for each bit, so the ring moves with the core.
    goal = boss()->corePosition() + out * radius;
    direction = out;
}

Boss::ShootPararelLaser13::ShootPararelLaser13(Boss* boss, int side)
    : Sweep(boss, count, interval), side_(side), gap_(1 + static_cast<int>(boss->random() * (count - 2)))
{
}

void Boss::ShootPararelLaser13::line(int n, vesk::vector4& goal, vesk::vector4& direction)
{
    const float step = spacing * (static_cast<float>(n) - 0.5f * static_cast<float>(count - 1));
    goal = vesk::vector4(-420.0f, side_ == 0 ? step : -step, 0.0f, 1.0f);
    direction = vesk::vector4(1.0f, 0.0f, 0.0f, 0.0f);
}

} // namespace trenzel::stage3
