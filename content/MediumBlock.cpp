/*
 * Shrinks the block's velocity before each move, so from 1 unit a frame these moves total 49
 * units.
 */
#include "content/MediumBlock.h"

namespace trenzel {

MediumBlock::MediumBlock()
{
    setBox(vesk::Box(vesk::vector4(25, 25, 25, 0)));
    setLife(50);
    setChargeAward(30);
    setRotateSpeed(1.0f);
}

void MediumBlock::onUpdate(UpdateMessage* message)
{
    HaveVelocity::onUpdate(message);
    setVelocity(getVelocity() * damping_);
    move(getVelocity());
}

} // namespace trenzel
