// The limiter at the end of the mix, on synthetic input: the mixer's sum at a quarter of the
// output level comes out four times larger while quiet, bent below the ceiling when loud, and
// never at full scale, whatever the mixer hands it.

#include "media/MixLimiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace trenzel;

namespace {

using Samples = std::vector<std::int16_t>;

constexpr int rate = MixLimiter::rate;

// Interleaved stereo, the same wave on both sides unless the right is given.
Samples wave(long frames, const std::function<double(long)>& left, std::function<double(long)> right = nullptr)
{
    if (!right)
        right = left;
    Samples s(2 * frames);
    for (long i = 0; i < frames; ++i) {
        s[2 * i] = static_cast<std::int16_t>(std::clamp(std::lround(left(i)), -32768L, 32767L));
        s[2 * i + 1] = static_cast<std::int16_t>(std::clamp(std::lround(right(i)), -32768L, 32767L));
    }
    return s;
}

double sine(long i, double hz, double amplitude) { return amplitude * std::sin(2 * M_PI * hz * i / rate); }

int peakOf(const Samples& s, std::size_t from = 0)
{
    int p = 0;
    for (std::size_t i = from; i < s.size(); ++i)
        p = std::max(p, std::abs(int(s[i])));
    return p;
}

Samples limited(Samples s)
{
    MixLimiter limiter;
    limiter.process(s.data(), s.size() / 2);
    return s;
}

const int ceilingSample = static_cast<int>(std::lround(MixLimiter::ceiling * 32767));

struct LoudCase {
    const char* name;
    std::function<double(long)> left;
    double loudness; // the least peak of the settled second half, a share of the ceiling
};

class LoudInput : public testing::TestWithParam<LoudCase> {};

TEST_P(LoudInput, NeverReachesFullScaleAndStaysLoud)
{
    const Samples in = wave(rate, GetParam().left);
    const Samples out = limited(in);
    const int p = peakOf(out);
    EXPECT_LE(p, ceilingSample);
    EXPECT_LT(p, 32767);
    // Loud input stays loud once the envelope has settled.
    EXPECT_GT(peakOf(out, out.size() / 2), GetParam().loudness * ceilingSample);
}

INSTANTIATE_TEST_SUITE_P(
    Synthetic, LoudInput,
    testing::Values(LoudCase{"FullScaleSquare", [](long i) { return (i / 50) % 2 ? 32767.0 : -32768.0; }, 0.99},
                    LoudCase{"FullScaleSine", [](long i) { return sine(i, 440, 32767); }, 0.99},
                    LoudCase{"ClippedSumOfTones",
                             [](long i) { return sine(i, 97, 30000) + sine(i, 1201, 25000) + sine(i, 5003, 20000); },
                             0.99},
                    // At 0.6 of full scale out: bent a little, hardly lower.
                    LoudCase{"JustAboveTheThreshold", [](long i) { return sine(i, 220, 0.6 * 32767 / 4); }, 0.62},
                    LoudCase{"ClicksOnSilence", [](long i) { return i % 4410 == 0 ? -32768.0 : 0.0; }, 0.99}),
    [](const testing::TestParamInfo<LoudCase>& info) { return std::string(info.param.name); });

TEST(MixLimiter, QuietInputComesOutExactlyFourTimesLarger)
{
    const double top = MixLimiter::threshold * 32767 / MixLimiter::headroom;
    const Samples in = wave(rate, [&](long i) { return sine(i, 330, top - 1); },
                            [&](long i) { return sine(i, 523, top / 3); });
    const Samples out = limited(in);
    for (std::size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ(out[i], in[i] * MixLimiter::headroom) << "sample " << i;
}

TEST(MixLimiter, TheGainComesBackAfterALoudMoment)
{
    // A quarter second at full scale, then a quiet tone for a second.
    const long burst = rate / 4;
    const Samples in = wave(burst + rate, [&](long i) { return i < burst ? sine(i, 100, 32767) : sine(i, 440, 2000); });
    const Samples out = limited(in);
    // Right after the burst the tone is held down...
    const std::size_t after = 2 * burst;
    EXPECT_LT(peakOf(Samples(out.begin() + after, out.begin() + after + 2 * 441)), 0.7 * 4 * 2000);
    // ...and half a second later it is as loud as it would be alone.
    const std::size_t later = 2 * (burst + rate / 2);
    for (std::size_t i = later; i < in.size(); ++i)
        ASSERT_EQ(out[i], in[i] * MixLimiter::headroom) << "sample " << i;
}

TEST(MixLimiter, BothSidesShareOneGain)
{
    // A loud left side must not leave the quiet right side at its full level.
    const Samples in = wave(rate / 2, [](long i) { return sine(i, 200, 30000); }, [](long i) { return sine(i, 200, 3000); });
    const Samples out = limited(in);
    for (std::size_t i = in.size() / 2; i < in.size(); i += 2) {
        if (std::abs(in[i]) > 10000) {
            EXPECT_NEAR(double(out[i + 1]) / out[i], double(in[i + 1]) / in[i], 0.01) << "frame " << i / 2;
        }
    }
}

TEST(MixLimiter, ReportsTheLoudestInputUntilReset)
{
    MixLimiter limiter;
    Samples in = wave(100, [](long i) { return i == 50 ? -32768.0 : 100.0; });
    limiter.process(in.data(), 100);
    EXPECT_EQ(limiter.inputPeak(), 32768);
    limiter.reset();
    in = wave(100, [](long) { return 700.0; });
    limiter.process(in.data(), 100);
    EXPECT_EQ(limiter.inputPeak(), 700);
}

} // namespace
