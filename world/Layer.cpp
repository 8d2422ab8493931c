/*
 * Hangs layers under the global root as they are built, and moves scrolled ones each update after
 * their box bound has done its own work.
 */
#include "world/Layer.h"

#include "world/Globals.h"
#include "world/IGame.h"

namespace trenzel {

Layer::Layer() { setParent(Globals::getInstance()); }

RotLayer::RotLayer() { setAxis(vesk::vector4(0.0f, 0.0f, 1.0f, 0.0f)); }

ScrolledLayer::ScrolledLayer()
{
    setBound(vesk::Box(vesk::vector4(2000.0f, 2000.0f, 2000.0f, 1.0f), vesk::vector4(-2000.0f, -2000.0f, -2000.0f, 1.0f)));
}

void ScrolledLayer::onUpdate(UpdateMessage* message)
{
    HaveBoxBound<Layer>::onUpdate(message);
    // Turned by the parent's inverse because move works in the parent's frame.
    move(vesk::transformDirection(getParentInverseMatrix(), getScrollVelocity()));
}

} // namespace trenzel
