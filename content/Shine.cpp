/*
 * Keeps a light beam at its parent's position, looking the parent up by id on each update and
 * killing the beam once that fails or the parent is killed. A null parent is stored as id 0, so
 * its beam goes at the first update.
 */
#include "content/Shine.h"

#include "vesk/Random.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"

namespace trenzel {

Shine::Shine(GameObject* parent) : parentId_(parent ? parent->getId() : 0)
{
    const float u = vesk::visualRandom();
    const float v = vesk::visualRandom();
    const float w = vesk::visualRandom();
    direction_ = vesk::normalise(vesk::vector4(2 * u - 1, 2 * v - 1, 0, 0));
    // Added to a unit xy vector, a z within ±0.6 tilts the beam at most about 31° out of the xy
    // plane.
    direction_.z = 1.2f * w - 0.6f;
    direction_ = vesk::normalise(direction_);
    if (parent)
        setPosition(parent->getPosition());
    getGame().registerObject(this);
}

GameObject* Shine::getParentObject()
{
    GameObject* parent = parentId_ ? getGame().findObject(parentId_) : nullptr;
    return parent && !parent->isKilled() ? parent : nullptr;
}

void Shine::onUpdate(UpdateMessage* message)
{
    HavePosition<IEffect>::onUpdate(message);
    GameObject* parent = getParentObject();
    if (!parent) {
        getMessageServer()->sendKill(nullptr, this);
        return;
    }
    setPosition(parent->getPosition());
    alpha_ += 0.005f;
    if (length_ < maxLength)
        length_ += 3.0f;
}

} // namespace trenzel
