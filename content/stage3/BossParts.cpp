#include "content/stage3/BossParts.h"

#include <cmath>

#include "content/stage3/Cell.h"
#include "player/GLaser.h"
#include "player/LaserBit.h"
#include "player/Ray.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Kinds.h"
#include "world/Message.h"
#include "world/NearestPlayer.h"
#include "world/ObjectDraw.h"

namespace trenzel::stage3 {

namespace {

constexpr double degree = 3.14159265358979323846 / 180.0;

vesk::vector4 onCircle(float degrees, float radius)
{
    const double r = static_cast<double>(degrees) * degree;
    return vesk::vector4(radius * static_cast<float>(std::cos(r)), radius * static_cast<float>(std::sin(r)), 0.0f, 0.0f);
}

const vesk::vector4 zAxis(0.0f, 0.0f, 1.0f, 0.0f);

} // namespace

bool isLaserOrRay(DamageMessage* message)
{
    GameObject* by = message->getSource();
    return by && (dynamic_cast<GLaser*>(by) || dynamic_cast<Ray*>(by));
}

Boss::Core::Core(GameObject* body)
{
    setBox(vesk::Box(vesk::vector4(halfSize, halfSize, halfSize, 0.0f)));
    setParent(body);
    setPosition(vesk::vector4(0.0f, 0.0f, 0.0f, 1.0f));
    setRotateSpeed(spin);
    setInvincibleMode(true);
}

void Boss::Core::onDamage(DamageMessage* message)
{
    if (isLaserOrRay(message))
        return;
    Base::onDamage(message);
}

void Boss::Core::onCollide(CollideMessage* message)
{
    Base::onCollide(message);
    GameObject* other = message->getFrom();
    if (other && !other->isKilled() && (toFraction(other) || dynamic_cast<CellBlock*>(other)))
        getMessageServer()->sendDestroy(this, other, DestroyMessage::NORMAL);
}

void Boss::Core::onDestroy(DestroyMessage* message)
{
    if (destructible_)
        Base::onDestroy(message);
}

void Boss::Core::draw()
{
    if (!glowing_) {
        // A hot violet heart, so it reads apart from its guards and the cells.
        if (isInvincibleMode() || isFlashing()) {
            Base::draw();
            return;
        }
        static const float violet[4] = {0.45f, 0.1f, 0.5f, 1.0f};
        setEmission(violet);
        HaveDirection<Enemy>::draw();
        static const float none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        setEmission(none);
        return;
    }
    const float glow[4] = {glow_.x, glow_.y, glow_.z, glow_.w};
    setEmission(glow);
    HaveDirection<Enemy>::draw();
    const float none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    setEmission(none);
}

Boss::Guard::Guard(GameObject* ring, float degrees, float radius, Core* core, unsigned group, bool outer)
    : core_(core), outer_(outer)
{
    setBox(vesk::Box(vesk::vector4(halfSize, halfSize, halfSize * 1.4f, 0.0f)));
    setLife(life);
    setParent(ring);
    vesk::vector4 p = onCircle(degrees, radius);
    p.w = 1.0f;
    setPosition(p);
    setGroup(group);
}

void Boss::Guard::onUpdate(UpdateMessage* message)
{
    ChildEnemy::onUpdate(message);
    if (core_ && core_->isKilled())
        core_ = nullptr;
}

void Boss::Guard::onDamage(DamageMessage* message)
{
    if (!core_ || isLaserOrRay(message))
        return;
    getMessageServer()->sendDamage(message->getFrom(), core_, message->getAmount() * passOn, this);
}

void Boss::Guard::draw()
{
    static const float inner[4] = {0.25f, 0.2f, 0.05f, 1.0f};
    static const float outerGlow[4] = {0.05f, 0.2f, 0.25f, 1.0f};
    setEmission(outer_ ? outerGlow : inner);
    ChildEnemy::draw();
    static const float none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    setEmission(none);
}

Boss::GuardLayer::GuardLayer(GameObject* body, float spin)
{
    setParent(body);
    setAxis(zAxis);
    setRotateSpeed(spin);
}

Boss::GuardLayer2::GuardLayer2(GameObject* body, float spin)
{
    setParent(body);
    setAxis(zAxis);
    setRotateSpeed(spin);
}

Boss::Sweep::Sweep(Boss* boss, int count, int interval) : boss_(boss), count_(count), interval_(interval) {}

void Boss::Sweep::onUpdate(UpdateMessage* message)
{
    Optional::onUpdate(message);
    IMessageServer* server = getMessageServer();
    if (boss_ && boss_->isKilled())
        boss_ = nullptr;
    Core* core = boss_ ? boss_->getStageCore() : nullptr;
    if (!core || !(core->getLife() > 0.0f)) {
        server->sendKill(this, this);
        return;
    }
    ++frame_;
    if ((frame_ - 1) % interval_ != 0 || shots_ >= count_)
        return;
    const int n = shots_++;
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
    direction = down * static_cast<float>(std::cos(r)) + axis * static_cast<float>(std::sin(r));
}

Boss::ShootPararelLaser4::ShootPararelLaser4(Boss* boss) : Sweep(boss, count, interval) {}

void Boss::ShootPararelLaser4::line(int n, vesk::vector4& goal, vesk::vector4& direction)
{
    const float at = spacing * (static_cast<float>(n % 4) - 1.5f);
    if (n < 4) {
        goal = vesk::vector4(at, 260.0f, 0.0f, 1.0f);
        direction = vesk::vector4(0.0f, -1.0f, 0.0f, 0.0f);
    } else {
        goal = vesk::vector4(-420.0f, -at, 0.0f, 1.0f);
        direction = vesk::vector4(1.0f, 0.0f, 0.0f, 0.0f);
    }
}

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
