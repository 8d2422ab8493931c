#include "content/MoveGround.h"

namespace trenzel {

MoveGround::MoveGround(const vesk::vector4& halfExtents, float damping) : damping_(damping)
{
    setBox(vesk::Box(halfExtents));
    // The damping alone slows it: however hard it is pushed, no speed cap cuts in.
    setSpeedLimit(1e30f);
    // A faint warm glow tells it from the still terrain.
    setEmission(vesk::vector4(0.08f, 0.05f, 0.02f, 1.0f));
}

void MoveGround::onUpdate(UpdateMessage* message)
{
    Chain::onUpdate(message);
    move(getVelocity());
    setVelocity(getVelocity() * damping_);
}

} // namespace trenzel
