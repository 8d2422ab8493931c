#include "world/LayerBase.h"

#include "world/DebugText.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"

namespace trenzel {

LayerBase::LayerBase() { getGame().registerObject(this); }

void LayerBase::processMessages()
{
    HavePosition<ILayer>::processMessages();
    // Children of this step and the next turn directions into this frame with it.
    inverse_ = vesk::inverseNoPivot(getMatrix());
}

std::string LayerBase::toString()
{
    return HavePosition<ILayer>::toString() + debugText("ref: %d\n", refCount_);
}

void LayerBase::retain() { ++refCount_; }

void LayerBase::releaseRef()
{
    if (--refCount_ == 0)
        getMessageServer()->sendKill(nullptr, this);
}

} // namespace trenzel
