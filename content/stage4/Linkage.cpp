/*
 * Ties one object's state to another's, checked once per update. Both kinds hold bare pointers, so
 * they test isKilled before each use and set an ended flag before asking the message server to
 * remove them. The turning kind measures travel from its construction and leaves the choice of
 * axis to its subclass.
 */
#include "content/stage4/Linkage.h"

#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Message.h"

namespace trenzel::stage4 {

// Make it once the object stands at its starting place: that position is the zero of the rotation.
Linkage::Linkage(GameObject* object, ChildRotLayer* layer, float factor)
    : object_(object), layer_(layer), factor_(factor), start_(object->getPosition())
{
}

void Linkage::onUpdate(UpdateMessage* message)
{
    Optional::onUpdate(message);
    if (ended_)
        return;
    // Both are watched every frame, so neither is asked after it has been let go.
    if (object_->isKilled() || layer_->isKilled()) {
        ended_ = true;
        getMessageServer()->sendKill(nullptr, this);
        return;
    }
    const vesk::vector4 p = object_->getPosition();
    travel_ = vesk::vector4(p.x - start_.x, p.y - start_.y, p.z - start_.z, 0.0f);
    // Set from the total travel, not added up, so moving back turns the layer back. At the default
    // factor, 108 units give 10 degrees.
    layer_->setRotate(value(travel_) * factor_);
}

Linkage1::Linkage1(GameObject* object, ChildRotLayer* layer, float factor) : Linkage(object, layer, factor) {}

Linkage2::Linkage2(GameObject* object, ChildRotLayer* layer, float factor) : Linkage(object, layer, factor) {}

DestroyLinkage::DestroyLinkage(GameObject* first, GameObject* second) : first_(first), second_(second) {}

void DestroyLinkage::link(GameObject*, GameObject*) {}

void DestroyLinkage::onUpdate(UpdateMessage* message)
{
    Optional::onUpdate(message);
    if (ended_)
        return;
    // Losing the second alone leaves the first untouched.
    if (!first_->isKilled() && !second_->isKilled()) {
        link(first_, second_);
        return;
    }
    ended_ = true;
    // Destroying what is already gone would break it twice.
    if (!second_->isKilled())
        getMessageServer()->sendDestroy(this, second_, DestroyMessage::NORMAL);
    getMessageServer()->sendKill(nullptr, this);
}

} // namespace trenzel::stage4
