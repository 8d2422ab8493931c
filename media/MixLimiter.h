#pragma once
// The end of the mix. SDL_mixer adds the music and every channel in 16 bits and clips each sum,
// so a few effects over the music used to clip hard. Every source therefore enters the mix at a
// quarter of its level (mixInputVolume on each chunk, musicMixVolume for the stream), which
// leaves 12 dB of room for the sum, and this limiter gives the level back: below its threshold
// a sample comes out exactly `headroom` times larger, as loud as before; above it the level
// bends softly towards the ceiling, which it never reaches, so the output never sits at full
// scale. Runs on SDL's audio thread as a post-mix effect; one instance per open device.

#include <cstddef>
#include <cstdint>

namespace trenzel {

class MixLimiter {
public:
    // The factor between a source's level in the mix and its level at the output.
    static constexpr int headroom = 4;
    // Output levels, as a share of full scale: untouched below the threshold, always below the
    // ceiling.
    static constexpr float threshold = 0.5f;
    static constexpr float ceiling = 0.93f;
    // How fast the gain comes back after a loud moment: the envelope falls to 1/e in this time.
    static constexpr float releaseSeconds = 0.12f;
    static constexpr int rate = 44100;

    // Interleaved stereo 16-bit samples, in place.
    void process(std::int16_t* samples, std::size_t frames);
    void reset();

    // The loudest sample handed in since the last reset, 0 to 32768; 32767 and more means the
    // mixer clipped before the limiter (the headroom was not enough).
    int inputPeak() const { return inputPeak_; }

private:
    float envelope_ = 0; // the recent peak of the output before limiting, 1 = full scale
    int inputPeak_ = 0;
};

// Chunk volume of every effect (the mixer multiplies it with the channel volume): a quarter.
constexpr int mixInputVolume = 128 / MixLimiter::headroom;
// The mixer's music volume for a setting of 0 to 128.
constexpr int musicMixVolume(int volume)
{
    return (volume + MixLimiter::headroom / 2) / MixLimiter::headroom;
}

} // namespace trenzel
