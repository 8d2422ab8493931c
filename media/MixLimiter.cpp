#include "media/MixLimiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace trenzel {

namespace {

constexpr float fullScale = 32767.0f;

// The output level for an envelope above the threshold: the same slope at the threshold, then
// ever closer to the ceiling.
float limitedLevel(float envelope)
{
    constexpr float span = MixLimiter::ceiling - MixLimiter::threshold;
    return MixLimiter::threshold + span * std::tanh((envelope - MixLimiter::threshold) / span);
}

} // namespace

void MixLimiter::reset()
{
    envelope_ = 0;
    inputPeak_ = 0;
}

void MixLimiter::process(std::int16_t* samples, std::size_t frames)
{
    static const float release = std::exp(-1.0f / (releaseSeconds * rate));
    for (std::size_t i = 0; i < frames; ++i) {
        std::int16_t* frame = samples + 2 * i;
        const int peak = std::max(std::abs(int(frame[0])), std::abs(int(frame[1])));
        inputPeak_ = std::max(inputPeak_, peak);
        // Both sides share one gain, so a loud left side does not move the picture to the right.
        const float level = float(peak * headroom) / fullScale;
        envelope_ = std::max(level, envelope_ * release);
        if (envelope_ <= threshold) {
            frame[0] = static_cast<std::int16_t>(frame[0] * headroom);
            frame[1] = static_cast<std::int16_t>(frame[1] * headroom);
            continue;
        }
        // The envelope is at least this frame's level, so the frame ends below limitedLevel().
        const float gain = float(headroom) * limitedLevel(envelope_) / envelope_;
        for (int c = 0; c < 2; ++c)
            frame[c] = static_cast<std::int16_t>(std::lround(frame[c] * gain));
    }
}

} // namespace trenzel
