#include "content/stage2/Scroller.h"

#include "world/DebugText.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"

namespace trenzel::stage2 {

Scroller::Scroller(const vesk::vector4& v, int frames) : frames_(frames > 0 ? frames : 1), born_(getGame().getFrame())
{
    share_ = vesk::vector4(-v.x, -v.y, -v.z, 0.0f) / static_cast<float>(frames_);
    setScrollVelocity(getScrollVelocity() + share_);
}

void Scroller::onUpdate(UpdateMessage* message)
{
    Optional::onUpdate(message);
    // The step that made it does not count: the script that made it, and everything else that
    // was there before, is then carried for exactly n frames.
    if (done_ || getGame().getFrame() == born_)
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
