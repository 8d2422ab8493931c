#include "content/stage1/BossCore.h"

#include "content/MediumBlock.h"
#include "world/IMessageServer.h"
#include "world/Message.h"
#include "world/ObjectDraw.h"

namespace trenzel::stage1 {

namespace {

bool isBlock(GameObject* o) { return dynamic_cast<MediumBlock*>(o) != nullptr; }

} // namespace

Boss::Core::Core()
{
    setBox(vesk::Box(vesk::vector4(40, 40, 40, 0)));
    setInvincibleMode(true);
}

void Boss::Core::onDamage(DamageMessage* message)
{
    // The hit sent again names the core as its inflictor, so that it is not raised twice (the
    // sender may itself be a block or a piece of debris).
    GameObject* by = message->getSource() ? message->getSource() : message->getFrom();
    if (by != this && (toFraction(by) || isBlock(by))) {
        getMessageServer()->sendDamage(message->getFrom(), this, message->getAmount() * debrisFactor, this);
        return;
    }
    Base::onDamage(message);
}

void Boss::Core::onCollide(CollideMessage* message)
{
    Base::onCollide(message);
    GameObject* other = message->getFrom();
    if (other && (toFraction(other) || isBlock(other)) && !other->isDestroyed())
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
        Base::draw();
        return;
    }
    const float glow[4] = {glow_.x, glow_.y, glow_.z, glow_.w};
    setEmission(glow);
    ChildEnemy::draw();
    const float none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    setEmission(none);
}

} // namespace trenzel::stage1
