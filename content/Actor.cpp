/*
 * Runs an actor's frame in a fixed order: base update, travel, script, then count, so act() sees
 * the position already moved and frame numbers start at 0.
 */
#include "content/Actor.h"

#include "world/DebugText.h"
#include "world/Globals.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"

namespace trenzel {

void Actor::onUpdate(UpdateMessage* message)
{
    Optional::onUpdate(message);
    if (ended_)
        return;
    travel();
    act(frame_);
    ++frame_;
}

std::string Actor::toString() { return Optional::toString() + debugText("frame: %d\n", frame_); }

void Actor::end()
{
    if (ended_)
        return;
    // Set before sending, so repeated calls send one Kill.
    ended_ = true;
    getMessageServer()->sendKill(this, this);
}

ScrolledActor::ScrolledActor() { setParent(Globals::getInstance()); }

void ScrolledActor::travel() { move(vesk::transformDirection(getParentInverseMatrix(), getScrollVelocity())); }

} // namespace trenzel
