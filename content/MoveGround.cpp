#include "content/MoveGround.h"

namespace trenzel {

MoveGround::MoveGround(const vesk::vector4& halfExtents, float damping) : damping_(damping)
{
    setBox(vesk::Box(halfExtents));
}

} // namespace trenzel
