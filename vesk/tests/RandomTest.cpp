/*
 * Checks the 32-bit generator and its conversion to real numbers against fixed values and a second
 * implementation. That implementation seeds 624 words, rewrites them in place when they run out
 * and tempers one word per draw. The long-run tests step both generators in lockstep, so one extra
 * or missing draw puts every later comparison out of step. Conversion is also tested alone, by
 * overriding the draw that nextReal() consumes.
 */
#include "vesk/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// An independent formulation of the game's twister, written the way the original reference
// program is laid out (three reload loops, a table for the twist constant), with the arithmetic
// shift done by the signed type itself.
class ReferenceTwister {
public:
    // Starting mti at 624 marks the block as used up, so the first draw reloads before it reads a
    // word.
    explicit ReferenceTwister(std::uint32_t seed) : mt(624), mti(624)
    {
        mt[0] = seed;
        for (int i = 1; i < 624; i++)
            mt[i] = std::uint32_t(1812433253u * (mt[i - 1] ^ (mt[i - 1] >> 30)) + std::uint32_t(i));
    }

    std::uint32_t draw()
    {
        static const std::uint32_t mag01[2] = {0u, 0x9908B0DFu};
        if (mti >= 624) {
            int kk = 0;
            // Reloading in place depends on ascending order: here kk + 397 reaches at most 623, so
            // the words read are still from the old block.
            for (; kk < 624 - 397; kk++)
                mt[kk] = mt[kk + 397] ^ shiftSigned(mix(mt[kk], mt[kk + 1])) ^ mag01[mt[kk + 1] & 1u];
            // From kk = 227 on, the source index wraps to kk - 227, which the first loop has
            // already replaced; the new values are wanted.
            for (; kk < 623; kk++)
                mt[kk] = mt[kk - 227] ^ shiftSigned(mix(mt[kk], mt[kk + 1])) ^ mag01[mt[kk + 1] & 1u];
            // The last word pairs with mt[0], already renewed, so it cannot share the loop, where
            // kk + 1 would be 624.
            mt[623] = mt[396] ^ shiftSigned(mix(mt[623], mt[0])) ^ mag01[mt[0] & 1u];
            mti = 0;
        }
        std::uint32_t y = mt[mti++];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9D2C5680u;
        y ^= (y << 15) & 0xEFC60000u;
        y ^= y >> 18;
        return y;
    }

private:
    static std::uint32_t mix(std::uint32_t upper, std::uint32_t lower)
    {
        return (upper & 0x80000000u) | (lower & 0x7FFFFFFFu);
    }
    // Copies the top bit downwards: 0x80000000 becomes 0xC0000000, where an unsigned shift would
    // give 0x40000000. With the top bit clear both shifts agree.
    static std::uint32_t shiftSigned(std::uint32_t y)
    {
        return std::uint32_t(std::int32_t(y) >> 1);
    }

    std::vector<std::uint32_t> mt;
    int mti;
};

// Feeds nextReal() a chosen draw, so that its conversion is checked on exact inputs.
class FixedDraw : public vesk::Random {
public:
    // The seed has no effect on the results, since nextInt() is overridden.
    explicit FixedDraw(std::uint32_t draw) : vesk::Random(0), draw_(draw) {}
    std::uint32_t nextInt() override { return draw_; }
private:
    std::uint32_t draw_;
};

struct KnownDraws {
    int seed;
    std::uint32_t first[3];
};

TEST(RandomTest, FirstDrawsOfKnownSeeds)
{
    const KnownDraws cases[] = {
        {5489, {3499211612u, 581869302u, 1878120682u}},
        {1, {1791095845u, 4282876139u, 813108616u}},
    };
    for (const KnownDraws& c : cases) {
        vesk::Random random(c.seed);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(random.nextInt(), c.first[i]) << "seed " << c.seed << ", draw " << i + 1;
    }
}

// The first 624 draws use up one block, so draw 625 depends on a reload from words that were
// themselves reloaded.
TEST(RandomTest, FirstDrawOfTheSecondReload)
{
    vesk::Random random(5489);
    for (int i = 0; i < 624; ++i)
        random.nextInt();
    EXPECT_EQ(random.nextInt(), 1896152668u);
}

// The generators differ only when a mixed word has its top bit set, which for this seed first
// shows at the third draw.
TEST(RandomTest, PartsFromThePublishedTwisterAtTheThirdDraw)
{
    vesk::Random random(5489);
    std::mt19937 published(5489);
    EXPECT_EQ(random.nextInt(), published());
    EXPECT_EQ(random.nextInt(), published());
    const std::uint32_t third = published();
    EXPECT_EQ(third, 3890346734u);
    EXPECT_NE(random.nextInt(), third);
}

TEST(RandomTest, MatchesTheReferenceOverLongRuns)
{
    for (int seed : {5489, 1, 2, 0, -1, 20240601}) {
        vesk::Random random(seed);
        ReferenceTwister reference(static_cast<std::uint32_t>(seed));
        EXPECT_EQ(random.getSeed(), seed);
        int mismatches = 0;
        // Stopping at five mismatches keeps a diverged run from flooding the log.
        for (int i = 0; i < 100000 && mismatches < 5; ++i) {
            const std::uint32_t expected = reference.draw();
            const std::uint32_t got = random.nextInt();
            if (got != expected) {
                ++mismatches;
                ADD_FAILURE() << "seed " << seed << ", draw " << i + 1 << ": " << got << " != " << expected;
            }
        }
    }
}

TEST(RandomTest, NextRealTakesExactlyOneDraw)
{
    vesk::Random random(7);
    ReferenceTwister reference(7);
    for (int i = 0; i < 2000; ++i) {
        if (i % 3 == 0) {
            ASSERT_EQ(random.nextInt(), reference.draw()) << "draw " << i + 1;
        } else {
            // Scaling by 2^-32 is exact because a double holds all 32 bits, so equality needs no
            // tolerance.
            const double expected = std::ldexp(static_cast<double>(reference.draw()), -32);
            ASSERT_EQ(random.nextReal(), expected) << "draw " << i + 1;
        }
    }
}

struct RealCase {
    std::uint32_t draw;
    double real;
    float single;
    // unitFloat of the draw, when it is not single.
    float unit = -1.0f;
};

// Floats just below 1 are 2^-24 apart, so 1 - 2^-25, which is draw 4294967168, lies halfway and
// rounds to even, giving 1.
TEST(RandomTest, NextRealOfExactDraws)
{
    const RealCase cases[] = {
        {0u, 0.0, 0.0f},
        {1u, 2.3283064365386962890625e-10, 2.3283064365386962890625e-10f},
        {2147483648u, 0.5, 0.5f},
        {4294967295u, 0.99999999976716935634613037109375, 1.0f, 0.99999994f},
        {4294967168u, 0.9999999701976776123046875, 1.0f, 0.99999994f}, // the smallest that rounds up to 1
        {4294967167u, 0.99999996996484696865081787109375, 0.99999994f}, // the largest that stays below 1
    };
    for (const RealCase& c : cases) {
        FixedDraw random(c.draw);
        const double real = random.nextReal();
        EXPECT_EQ(real, c.real) << "draw " << c.draw;
        EXPECT_LT(real, 1.0) << "draw " << c.draw;
        EXPECT_EQ(static_cast<float>(real), c.single) << "draw " << c.draw;
        // The looks' generators: always below 1, or a turn of 360° times it is a whole turn.
        EXPECT_EQ(vesk::unitFloat(real), c.unit < 0 ? c.single : c.unit) << "draw " << c.draw;
    }
}

} // namespace
