/*
 * Keeps one blade hanging from its generator and settles what happens when blocks run into it. The
 * generator holds a plain pointer, drops it in its own update once the blade reports that it is
 * killed, then counts updates until it makes the next. A collision changes no life directly: it
 * sends damage and destroy messages to both sides.
 */
#include "content/stage1/BossBlade.h"

#include "content/LargeBlock.h"
#include "content/MediumBlock.h"
#include "world/IMessageServer.h"
#include "world/Message.h"

namespace trenzel::stage1 {

Boss::Blade::Blade(BladeGenerator* generator)
{
    setBox(vesk::Box(vesk::vector4(25, 25, 15, 0)));
    setLife(life);
    setChargeAward(20);
    setParent(generator);
    // Out of the arm's face, along the generator's facing.
    setPosition(vesk::vector4(30, 0, 0, 1));
}

void Boss::Blade::onCollide(CollideMessage* message)
{
    ChildEnemy::onCollide(message);
    GameObject* other = message->getFrom();
    if (!other || other->isDestroyed())
        return;
    IMessageServer* server = getMessageServer();
    if (dynamic_cast<LargeBlock*>(other)) {
        server->sendDestroy(other, this, DestroyMessage::NORMAL);
        server->sendDamage(this, other, 5.0f, nullptr);
    } else if (dynamic_cast<MediumBlock*>(other)) {
        // With a life of 100, medium blocks alone need seven hits of 15 to use a blade up.
        server->sendDamage(other, this, 15.0f, nullptr);
        server->sendDamage(this, other, 3.0f, nullptr);
    }
}

Boss::BladeGenerator::BladeGenerator(GameObject* layer, const vesk::vector4& position, const vesk::vector4& direction)
{
    setParent(layer);
    setPosition(position);
    setDirection(direction);
    blade_ = new Blade(this);
}

void Boss::BladeGenerator::onUpdate(UpdateMessage* message)
{
    HaveDirection<HaveParent<Optional>>::onUpdate(message);
    // The update that notices the death is already the first of the 240, so the new blade comes
    // 239 updates after it.
    if (blade_ && blade_->isKilled()) {
        blade_ = nullptr;
        sinceDeath_ = 0;
    }
    if (!blade_ && ++sinceDeath_ >= respawnFrames)
        blade_ = new Blade(this);
}

} // namespace trenzel::stage1
