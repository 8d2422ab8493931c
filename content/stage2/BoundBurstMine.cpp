/*
 * Flies a mine in a straight line inside a box, reversing one velocity component at each edge it
 * passes. The frame counters kept by the update also drive the glow, which flashes after a bounce
 * and otherwise blinks. One bounce too many makes the mine send itself a destroy message.
 */
#include "content/stage2/BoundBurstMine.h"

#include <cmath>

#include "content/MineBurst.h"
#include "world/IMessageServer.h"
#include "world/Message.h"

namespace trenzel::stage2 {

BoundBurstMine::BoundBurstMine(const vesk::vector4& p, const vesk::vector4& direction) : MineBase(15, 22.5f, 10, 15)
{
    vesk::vector4 d(direction.x, direction.y, 0.0f, 0.0f);
    d = vesk::length(d) > 0.0f ? vesk::normalise(d) : vesk::vector4(-1.0f, 0.0f, 0.0f, 0.0f);
    setPosition(vesk::vector4(p.x, p.y, 0.0f, 1.0f));
    setVelocity(d * speed);
}

void BoundBurstMine::onUpdate(UpdateMessage* message)
{
    // Past the homing mine's step: no pull, a straight flight between the field's edges.
    MineChain::onUpdate(message);
    ++age_;
    ++sinceBounce_;
    vesk::vector4 v = getVelocity();
    vesk::vector4 p = getRelativePosition() + v;
    bool bounced = false;
    // The velocity's sign matters: a mine still outside but heading back, say at 291 with x
    // velocity -2, must not be reversed again, or it would jitter at the edge.
    if ((p.x > fieldX && v.x > 0.0f) || (p.x < -fieldX && v.x < 0.0f)) {
        v.x = -v.x;
        bounced = true;
    }
    if ((p.y > fieldY && v.y > 0.0f) || (p.y < -fieldY && v.y < 0.0f)) {
        v.y = -v.y;
        bounced = true;
    }
    p.z *= 0.95f;
    setVelocity(v);
    setPosition(p);
    if (bounced) {
        sinceBounce_ = 0;
        // Six bounces are survived; the seventh makes 7 > 6.
        if (++bounces_ > maxBounces && !isDestroyed())
            getMessageServer()->sendDestroy(this, this, DestroyMessage::NORMAL);
    }
}

void BoundBurstMine::leave(const vesk::vector4& p) { new MineBurst(p, burstRadius, burstFrames); }

bool BoundBurstMine::glow(float rgba[4]) const
{
    // The counter starts at 100, so a new mine does not flash before its first bounce.
    if (sinceBounce_ < 8) {
        const float f = 1.0f - static_cast<float>(sinceBounce_) / 8.0f;
        rgba[0] = 0.6f + 0.6f * f;
        rgba[1] = 0.35f + 0.8f * f;
        rgba[2] = 0.8f * f;
    } else {
        // A quick amber blink, faster as the last bounce nears.
        const double rate = 8.0 + 4.0 * bounces_;
        // Degrees: a blink takes 45 frames before any bounce and 11.25 after six.
        const double radians = static_cast<double>(age_) * rate * 3.14159265358979323846 / 180.0;
        const float b = 0.5f + 0.5f * static_cast<float>(std::sin(radians));
        rgba[0] = 0.4f + 0.5f * b;
        rgba[1] = 0.2f + 0.25f * b;
        rgba[2] = 0.0f;
    }
    rgba[3] = 1.0f;
    return true;
}

} // namespace trenzel::stage2
