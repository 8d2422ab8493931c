/*
 * Applies its own settings after MediumBlock's constructor has run; damping_ is inherited.
 */
#include "content/LargeBlock.h"

namespace trenzel {

LargeBlock::LargeBlock()
{
    setBox(vesk::Box(vesk::vector4(40, 40, 40, 0)));
    setLife(100);
    setChargeAward(60);
    setRotateSpeed(0.3f);
    damping_ = 0.96f;
}

} // namespace trenzel
