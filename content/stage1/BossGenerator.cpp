/*
 * Splits each generator into a glowing cube and a separate target that takes the hits. The cube's
 * update polls the target, drops its pointer once the target is dead, runs the closed countdown
 * and eases the colour. The target adds up its damage per message pass, which the cube reads as a
 * flash.
 */
#include "content/stage1/BossGenerator.h"

#include "content/LargeBlock.h"
#include "content/MediumBlock.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Message.h"
#include "world/ObjectDraw.h"

namespace trenzel::stage1 {

Boss::GeneratorCollision::GeneratorCollision(Generator* generator)
{
    setLife(life);
    setCollisionRadius(radius);
    setTarget(generator);
    getGame().registerObject(this);
}

void Boss::GeneratorCollision::processMessages()
{
    damageThisFrame_ = 0.0f;
    Base::processMessages();
}

void Boss::GeneratorCollision::onDamage(DamageMessage* message)
{
    if (!closed_)
        Base::onDamage(message);
}

void Boss::GeneratorCollision::takeDamage(float amount)
{
    // Written as a negation so that NaN is turned away along with zero and negative amounts.
    if (!(amount > 0.0f))
        return;
    Base::takeDamage(amount);
    damageThisFrame_ += amount;
}

// Debris and blocks are destroyed even on a closed target; only the damage they send back is then
// dropped, in onDamage.
void Boss::GeneratorCollision::onCollide(CollideMessage* message)
{
    Base::onCollide(message);
    GameObject* other = message->getFrom();
    if (!other || other->isDestroyed())
        return;
    IMessageServer* server = getMessageServer();
    if (toFraction(other)) {
        server->sendDestroy(this, other, DestroyMessage::NORMAL);
    } else if (dynamic_cast<LargeBlock*>(other)) {
        server->sendDestroy(this, other, DestroyMessage::NORMAL);
        server->sendDamage(other, this, 15.0f, nullptr);
    } else if (dynamic_cast<MediumBlock*>(other)) {
        server->sendDestroy(this, other, DestroyMessage::NORMAL);
        server->sendDamage(other, this, 8.0f, nullptr);
    }
}



Boss::Generator::Generator(GameObject* layer, const vesk::vector4& position)
{
    setCubeSize(18.0f);
    setRotateSpeed(2.0f);
    setParent(layer);
    setPosition(position);
    getGame().registerObject(this);
}

void Boss::Generator::renewTarget()
{
    if (!target_)
        target_ = new GeneratorCollision(this);
}

// Shuts only a target that exists, so renewTarget has to come first: a new target starts open.
void Boss::Generator::close(int frames)
{
    if (target_)
        target_->setClosed(true);
    countdown_ = frames;
}

void Boss::Generator::onUpdate(UpdateMessage* message)
{
    Base::onUpdate(message);
    if (target_ && (target_->isKilled() || target_->isDestroyed()))
        target_ = nullptr;
    if (!target_) {
        // The negative goal lets the glow reach black in finite time: from closedColour, green
        // falls from 0.4 past zero in 17 frames.
        colour_ += (darkColour - colour_) * 0.02f;
    } else if (target_->isClosed()) {
        colour_ += (closedColour - colour_) * 0.02f;
        // close(180) opens on the 180th update; 0 and 1 both open on the next.
        if (--countdown_ <= 0)
            target_->setClosed(false);
    } else if (target_->isFlashing()) {
        colour_ = hitColour;
    } else {
        colour_ += (openColour - colour_) * 0.02f;
    }
}

void Boss::Generator::draw()
{
    const float glow[4] = {colour_.x, colour_.y, colour_.z, 1.0f};
    setEmission(glow);
    Base::draw();
    const float none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    setEmission(none);
}

} // namespace trenzel::stage1
