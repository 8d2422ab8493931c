/*
 * Hangs arm pieces on two half layers. Moving a half in y carries its pieces along, so the boss
 * opens or closes the arms with one value.
 */
#include "content/stage1/BossArm.h"

namespace trenzel::stage1 {

Boss::Arm::Arm(GameObject* half, const vesk::vector4& position, const vesk::vector4& halfSize, unsigned group)
{
    setBox(vesk::Box(halfSize));
    setParent(half);
    setPosition(position);
    setGroup(group);
}

Boss::ArmLayer::ArmLayer(GameObject* parent, float opening) : opening_(opening)
{
    setParent(parent);
    for (ChildLayer*& half : halves_) {
        half = new ChildLayer;
        half->setParent(this);
    }
    // Must follow the loop, because setOpening skips halves that are null.
    setOpening(opening);
}

void Boss::ArmLayer::setOpening(float opening)
{
    opening_ = opening;
    if (halves_[0])
        halves_[0]->setPosition(vesk::vector4(0, opening, 0, 1));
    if (halves_[1])
        halves_[1]->setPosition(vesk::vector4(0, -opening, 0, 1));
}

void Boss::ArmLayer::onUpdate(UpdateMessage* message)
{
    ChildLayer::onUpdate(message);
    // Drops a killed half before its pointer can dangle; setOpening then moves the other alone.
    for (ChildLayer*& half : halves_)
        if (half && half->isKilled())
            half = nullptr;
}

} // namespace trenzel::stage1
