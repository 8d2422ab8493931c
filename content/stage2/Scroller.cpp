#include "content/stage2/Scroller.h"

#include "world/DebugText.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"

namespace trenzel::stage2 {

Scroller::Scroller(const vesk::vector4& v, int frames) : frames_(frames > 0 ? frames : 1)
{
    share_ = vesk::vector4(-v.x, -v.y, -v.z, 0.0f) / static_cast<float>(frames_);
    setScrollVelocity(getScrollVelocity() + share_);
}

void Scroller::onUpdate(UpdateMessage* message)
{
    Optional::onUpdate(message);
    if (done_)
        return;
    if (++frame_ >= frames_) {
        done_ = true;
        setScrollVelocity(getScrollVelocity() - share_);
        getMessageServer()->sendKill(this, this);
    }
}

std::string Scroller::toString()
{
    return Optional::toString() + debugText("share: %.3f, %.3f, %.3f\nframe: %d / %d\n", share_.x, share_.y,
                                            share_.z, frame_, frames_);
}

} // namespace trenzel::stage2
