#include "content/stage2/BossCore.h"

#include <cmath>

#include "content/MediumBlock.h"
#include "world/IMessageServer.h"
#include "world/Kinds.h"
#include "world/Message.h"

namespace trenzel::stage2 {

namespace {

bool isHeavy(GameObject* o) { return o && (toFraction(o) || dynamic_cast<MediumBlock*>(o)); }

} // namespace

Boss::Core::Core()
{
    setBox(vesk::Box(vesk::vector4(halfSize, halfSize, halfSize, 0)));
    setInvincibleMode(true);
}

void Boss::Core::onDamage(DamageMessage* message)
{
    // The hit sent again names the core as its inflictor, so that it is not raised twice (the
    // sender may itself be a block or a piece of debris).
    GameObject* by = message->getSource() ? message->getSource() : message->getFrom();
    if (by != this && isHeavy(by)) {
        getMessageServer()->sendDamage(message->getFrom(), this, message->getAmount() * debrisFactor, this);
        return;
    }
    Base::onDamage(message);
}

void Boss::Core::onDestroy(DestroyMessage* message)
{
    if (destructible_)
        Base::onDestroy(message);
}

Boss::CoreParts::CoreParts(GameObject* ring, float degrees, Core* core, unsigned group) : core_(core)
{
    // Longer across the ring than along its radius: the gaps between them are narrower than a
    // piece of debris.
    setBox(vesk::Box(vesk::vector4(9.0f, 11.0f, 16.0f, 0.0f)));
    setLife(life);
    setParent(ring);
    const double r = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
    const float c = static_cast<float>(std::cos(r));
    const float s = static_cast<float>(std::sin(r));
    setPosition(vesk::vector4(ringRadius * c, ringRadius * s, 0.0f, 1.0f));
    setDirection(vesk::vector4(c, s, 0.0f, 0.0f));
    setGroup(group);
}

void Boss::CoreParts::onUpdate(UpdateMessage* message)
{
    Base::onUpdate(message);
    if (core_ && core_->isKilled())
        core_ = nullptr;
}

void Boss::CoreParts::onDamage(DamageMessage* message)
{
    if (!core_)
        return;
    GameObject* from = message->getFrom();
    GameObject* by = message->getSource() ? message->getSource() : from;
    const float amount = message->getAmount() * (isHeavy(by) ? debrisFactor : 1.0f);
    // Sent with no inflictor, and in the part's name when the sender was the block or the
    // debris itself, so that the core does not double it again.
    getMessageServer()->sendDamage(isHeavy(from) ? this : from, core_, amount, nullptr);
}

} // namespace trenzel::stage2
