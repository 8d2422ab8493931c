#pragma once
// The audio device on SDL's disk driver: what the mixer puts out lands in a raw file (44100 Hz,
// signed 16-bit, stereo) that the tests read back. The mixer's post-mix hook counts the frames
// mixed so far; with the mixer locked between two chunks, whatever a test starts begins exactly
// at that frame of the output, so the tests check samples, never the clock.
//
// A mixer model rebuilds the output SDL_mixer must give for a list of effect starts (each start
// cuts the previous sound of its channel, channels are added in order with clipping, a sample is
// scaled by volume / 128 as SDL_MixAudio does, with the channel's volume times the chunk's), and
// the game's limiter at the end of the mix, so a capture can be compared sample by sample.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config/Config.h"
#include "media/Audio.h"
#include "media/MixLimiter.h"
#include "world/Services.h"

namespace trenzel::test {

constexpr long chunkFrames = 4096;

// Interleaved left/right samples.
using Samples = std::vector<std::int16_t>;

class DiskAudio {
public:
    // Registers `config` and opens the device through openAudio, writing to `file`.
    DiskAudio(Config& config, const std::string& file) : config_(config), file_(file)
    {
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        // Milliseconds the driver waits after each 93 ms chunk: the tests run many times faster
        // than real time.
        ::setenv("SDL_DISKAUDIODELAY", "4", 1);
        Services::setConfig(&config);
        if (openAudio(config))
            Mix_SetPostMix(&DiskAudio::count, this);
    }
    ~DiskAudio() { close(); }
    DiskAudio(const DiskAudio&) = delete;
    DiskAudio& operator=(const DiskAudio&) = delete;

    bool opened() const { return config_.audioAvailable(); }
    long mixed() const { return mixed_.load(); }

    // Until `frames` more frames are mixed. The limit only keeps a broken driver from hanging
    // the test; it asserts nothing about speed.
    void wait(long frames)
    {
        const long target = mixed() + frames;
        for (int i = 0; i < 60000 && mixed() < target; ++i)
            SDL_Delay(1);
        ASSERT_GE(mixed(), target) << "the disk driver stopped mixing";
    }

    // Runs f between two chunks and answers the output frame at which what f starts begins.
    template <class F>
    long between(F f)
    {
        SDL_LockAudio();
        const long at = mixed_.load();
        f();
        SDL_UnlockAudio();
        return at;
    }

    // Closes the device and answers everything it wrote.
    Samples finish()
    {
        close();
        std::ifstream in(file_, std::ios::binary);
        std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        Samples samples(bytes.size() / 2);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                                   static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
        return samples;
    }

private:
    static void count(void* self, Uint8*, int bytes) { static_cast<DiskAudio*>(self)->mixed_ += bytes / 4; }

    void close()
    {
        if (!opened())
            return;
        Mix_SetPostMix(nullptr, nullptr);
        closeAudio(config_);
    }

    Config& config_;
    std::string file_;
    std::atomic<long> mixed_{0};
};

// --- Reading captures ------------------------------------------------------------------------

inline long frameCount(const Samples& s) { return static_cast<long>(s.size() / 2); }

inline long firstSound(const Samples& s)
{
    auto it = std::find_if(s.begin(), s.end(), [](std::int16_t v) { return v != 0; });
    return it == s.end() ? -1 : static_cast<long>((it - s.begin()) / 2);
}

// Root mean square of both channels over frames [from, to).
inline double rms(const Samples& s, long from, long to)
{
    from = std::max(0L, from);
    to = std::min(to, frameCount(s));
    if (to <= from)
        return 0;
    double sum = 0;
    for (long i = 2 * from; i < 2 * to; ++i)
        sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(2 * (to - from)));
}

inline int peak(const Samples& s, long from, long to)
{
    int p = 0;
    for (long i = 2 * std::max(0L, from); i < 2 * std::min(to, frameCount(s)); ++i)
        p = std::max(p, std::abs(int(s[i])));
    return p;
}

// --- The mixer model -------------------------------------------------------------------------

// What the limiter at the end of the mix makes of the mixer's sum: a fresh one, as after opening
// the device. The models start where the capture's first sound does, after silence, which leaves
// the device's limiter without any state either.
inline Samples limited(Samples mix)
{
    MixLimiter limiter;
    limiter.process(mix.data(), mix.size() / 2);
    return mix;
}

// A sample of a music piece as the mixer scales it for the music volume setting.
inline std::int16_t musicSample(std::int16_t value, int volume)
{
    return static_cast<std::int16_t>(value * musicMixVolume(volume) / 128);
}

struct Start {
    int channel;
    long frame;
    const Mix_Chunk* chunk;
    int volume; // the channel's volume, 0 to 128; every chunk's is mixInputVolume
};

inline Samples mixModel(std::vector<Start> starts, long frames)
{
    std::stable_sort(starts.begin(), starts.end(), [](const Start& a, const Start& b) { return a.frame < b.frame; });
    std::vector<int> mixed(2 * frames, 0);
    for (int channel = 0; channel < SoundChannel::count; ++channel) {
        std::vector<Start> mine;
        for (const Start& s : starts)
            if (s.channel == channel)
                mine.push_back(s);
        for (std::size_t k = 0; k < mine.size(); ++k) {
            const Start& s = mine[k];
            const auto* data = reinterpret_cast<const std::int16_t*>(s.chunk->abuf);
            const int volume = s.volume * mixInputVolume / 128;
            long length = static_cast<long>(s.chunk->alen / 4);
            long end = std::min(frames, s.frame + length);
            if (k + 1 < mine.size())
                end = std::min(end, mine[k + 1].frame);
            for (long f = s.frame; f < end; ++f)
                for (int c = 0; c < 2; ++c) {
                    int v = mixed[2 * f + c] + data[2 * (f - s.frame) + c] * volume / 128;
                    mixed[2 * f + c] = std::clamp(v, -32768, 32767);
                }
        }
    }
    return limited(Samples(mixed.begin(), mixed.end()));
}

// The capture with the silence the driver wrote before the mixer ran cut off: it starts where
// the model's first sound does. The cut must be whole chunks.
inline testing::AssertionResult matchesModel(const Samples& capture, const Samples& model)
{
    long a = firstSound(capture), m = firstSound(model);
    if (m < 0)
        return firstSound(capture) < 0 ? testing::AssertionSuccess()
                                       : testing::AssertionFailure() << "sound where none was due, at frame " << a;
    if (a < 0)
        return testing::AssertionFailure() << "the capture is silent";
    long offset = a - m;
    if (offset < 0 || offset % chunkFrames != 0)
        return testing::AssertionFailure() << "sound starts at frame " << a << ", due at " << m << " plus whole chunks";
    long frames = std::min(frameCount(model), frameCount(capture) - offset);
    long wrong = 0, firstWrong = -1;
    for (long i = 0; i < 2 * frames; ++i)
        if (capture[2 * offset + i] != model[i]) {
            if (firstWrong < 0)
                firstWrong = i;
            ++wrong;
        }
    if (wrong)
        return testing::AssertionFailure() << wrong << " samples differ, first at frame " << firstWrong / 2 << ": "
                                           << capture[2 * offset + firstWrong] << " instead of " << model[firstWrong];
    return testing::AssertionSuccess() << "matches over " << frames << " frames";
}

// --- Writing test files ----------------------------------------------------------------------

// A 44100 Hz 16-bit stereo WAV file of the interleaved samples: the mixer's own format, so it
// plays them without conversion.
inline void writeWav(const std::string& path, const Samples& samples)
{
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.put(char(v >> (8 * i) & 0xff)); };
    auto u16 = [&](std::uint16_t v) { out.put(char(v & 0xff)); out.put(char(v >> 8)); };
    const std::uint32_t bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(2);
    u32(44100);
    u32(44100 * 4);
    u16(4);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (std::int16_t v : samples)
        u16(static_cast<std::uint16_t>(v));
}

} // namespace trenzel::test
