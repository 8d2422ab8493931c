/*
 * Decides what can hurt the last boss's core and how much. Contact with a hazard becomes a damage
 * message the core sends itself, while hits on the armour are scaled and sent on to the core.
 * Beams are dropped at both places, and the core ignores destruction until the boss's death
 * sequence allows it.
 */
#include "content/stage5/BossParts.h"

#include <cmath>

#include "content/Effects.h"
#include "content/LargeBlock.h"
#include "content/MediumBlock.h"
#include "content/stage5/LaserBar.h"
#include "content/stage5/Pendulum.h"
#include "player/GLaser.h"
#include "player/Laser.h"
#include "player/Ray.h"
#include "player/RedRay.h"
#include "world/IMessageServer.h"
#include "world/Kinds.h"
#include "world/Message.h"

namespace trenzel::stage5 {

// A hit with no source does not count as a beam.
bool isBeam(DamageMessage* message)
{
    GameObject* by = message->getSource();
    return by && (dynamic_cast<GLaser*>(by) || dynamic_cast<Ray*>(by) || dynamic_cast<Laser*>(by));
}

Boss::Core::Core(GameObject* body)
{
    setBox(vesk::Box(vesk::vector4(halfSize, halfSize, halfSize, 0.0f)));
    setParent(body);
    setPosition(vesk::vector4(0.0f, 0.0f, 0.0f, 1.0f));
    setAxis(vesk::vector4(1.0f, 1.0f, 0.0f, 0.0f));
    setSecondAxis(vesk::vector4(0.0f, 0.3f, 1.0f, 0.0f));
    setRotateSpeed(tumble);
}

void Boss::Core::onDamage(DamageMessage* message)
{
    if (isBeam(message))
        return;
    Base::onDamage(message);
}

void Boss::Core::useUp(GameObject* other, int destroyFlags, float damage)
{
    // Ids already counted stay in the set, so an object that overlaps the core for several frames
    // costs it life once, not once a frame.
    if (!usedUp_.insert(other->getId()).second)
        return;
    IMessageServer* server = getMessageServer();
    server->sendDestroy(this, other, destroyFlags);
    server->sendDamage(other, this, damage, nullptr);
}

void Boss::Core::onCollide(CollideMessage* message)
{
    Base::onCollide(message);
    GameObject* other = message->getFrom();
    if (!other || other->isKilled() || other->isDestroyed())
        return;
    if (toFraction(other)) {
        getMessageServer()->sendDestroy(this, other, DestroyMessage::NORMAL);
    } else if (dynamic_cast<Pendulum*>(other)) {
        useUp(other, DestroyMessage::QUIET, pendulumDamage);
    } else if (dynamic_cast<LaserBar*>(other)) {
        useUp(other, DestroyMessage::QUIET, laserBarDamage);
    } else if (dynamic_cast<RedRay*>(other)) {
        useUp(other, DestroyMessage::QUIET, redRayDamage);
    } else if (dynamic_cast<LargeBlock*>(other)) {
        // Tested before MediumBlock, which LargeBlock derives from; the other way round, large
        // blocks would do only the medium damage.
        useUp(other, DestroyMessage::NORMAL, largeBlockDamage);
    } else if (dynamic_cast<MediumBlock*>(other)) {
        useUp(other, DestroyMessage::NORMAL, mediumBlockDamage);
    }
}

void Boss::Core::onDestroy(DestroyMessage* message)
{
    // Boss::dying calls allowDestruction just before it sends the final destroy, so the core
    // outlasts the whole burn.
    if (!destructible_)
        return;
    Base::onDestroy(message);
    bossDestroyImpact(getPosition());
}

Boss::CoreParts::CoreParts(GameObject* layer, float degrees, Core* core, unsigned group) : core_(core)
{
    setBox(vesk::Box(vesk::vector4(halfSize, halfSize, halfSize, 0.0f)));
    setLife(life);
    setParent(layer);
    const double r = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
    const float c = static_cast<float>(std::cos(r));
    const float s = static_cast<float>(std::sin(r));
    // With a radius of 78, 60° gives about (39, 67.5) in the layer's frame, so the ring turns with
    // its layer.
    setPosition(vesk::vector4(ringRadius * c, ringRadius * s, 0.0f, 1.0f));
    setGroup(group);
}

void Boss::CoreParts::onUpdate(UpdateMessage* message)
{
    ChildEnemy::onUpdate(message);
    // Lets go of a killed core, so that onDamage stops forwarding to it.
    if (core_ && core_->isKilled())
        core_ = nullptr;
}

void Boss::CoreParts::onDamage(DamageMessage* message)
{
    if (!core_ || isBeam(message))
        return;
    // At a passOn of 0.9, a hit of 10 costs the core 9; the part's own life is not touched here.
    getMessageServer()->sendDamage(message->getFrom(), core_, message->getAmount() * passOn, this);
}

} // namespace trenzel::stage5
