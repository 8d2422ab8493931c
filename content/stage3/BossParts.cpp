/*
 * Builds the core, its guards and the layers they ride on, and settles what a hit, a touch or a
 * destroy message does to them. Core and guards share one damage filter, isLaserOrRay; what passes
 * it at a guard is sent on to the core. Boss decides when the core can be hurt, glows or may be
 * destroyed.
 */
#include "content/stage3/BossParts.h"

#include <cmath>

#include "content/stage3/Cell.h"
#include "player/GLaser.h"
#include "player/Ray.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Kinds.h"
#include "world/Message.h"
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

// A message without a source counts as neither, so it goes through as an ordinary hit.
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

// Ignoring the message until destructible_ is set lets the core last through the sequence in
// Boss::dying.
void Boss::Core::onDestroy(DestroyMessage* message)
{
    if (destructible_)
        Base::onDestroy(message);
}

void Boss::Core::draw()
{
    // The death glow overrides the other looks, and violet shows only while the core can be hurt
    // and isn't flashing. Both put emission back to black afterwards, so it does not tint what is
    // drawn next.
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
    // onCircle leaves w at 0, but a position needs 1. At 60 degrees and radius 55 the guard stands
    // at about (27.5, 47.6).
    vesk::vector4 p = onCircle(degrees, radius);
    p.w = 1.0f;
    setPosition(p);
    setGroup(group);
}

void Boss::Guard::onUpdate(UpdateMessage* message)
{
    ChildEnemy::onUpdate(message);
    // Each guard has its own pointer to the core and drops it here, so onDamage does not send to a
    // dead one.
    if (core_ && core_->isKilled())
        core_ = nullptr;
}

void Boss::Guard::onDamage(DamageMessage* message)
{
    // The base handler is not called, so a hit goes to the core or nowhere; with passOn at 0.9, 10
    // points arrive as 9.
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

// The ring spins about z as a child of the body, so the body's tilt about y leans the whole ring.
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

} // namespace trenzel::stage3
