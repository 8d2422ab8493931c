#pragma once
// The generator's own random numbers (PCG32): a fixed algorithm and a fixed seed per medium, so that
// every build draws the same sequence. Never seeded from the clock.

#include <cstdint>

namespace trenzel::mediagen {

class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(0), inc_((seed << 1u) | 1u)
    {
        next();
        state_ += seed * 0x9E3779B97F4A7C15ull;
        next();
    }

    std::uint32_t next()
    {
        std::uint64_t old = state_;
        state_ = old * 6364136223846793005ull + inc_;
        auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }

    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(next()) * (1.0 / 4294967296.0); }

    // Uniform in [-1, 1).
    double bipolar() { return uniform() * 2.0 - 1.0; }

    // Uniform integer in [0, n).
    int below(int n) { return static_cast<int>(uniform() * n); }

    bool chance(double p) { return uniform() < p; }

private:
    std::uint64_t state_;
    std::uint64_t inc_;
};

// Stateless hash for noise fields: the same lattice point always gives the same value.
inline std::uint32_t hash3(std::int32_t x, std::int32_t y, std::int32_t z, std::uint32_t seed)
{
    std::uint32_t h = seed * 0x27d4eb2du;
    h ^= static_cast<std::uint32_t>(x) * 0x85ebca6bu;
    h = (h << 13u) | (h >> 19u);
    h ^= static_cast<std::uint32_t>(y) * 0xc2b2ae35u;
    h = (h << 11u) | (h >> 21u);
    h ^= static_cast<std::uint32_t>(z) * 0x165667b1u;
    h ^= h >> 16u;
    h *= 0x7feb352du;
    h ^= h >> 15u;
    h *= 0x846ca68bu;
    h ^= h >> 16u;
    return h;
}

} // namespace trenzel::mediagen
