#include "vesk/Random.h"

#include <ctime>

namespace vesk {

namespace {
constexpr int N = 624;
constexpr int M = 397;
} // namespace

Random::Random(int seed) : left_(1), next_(0), seed_(seed)
{
    state_[0] = static_cast<std::uint32_t>(seed);
    for (int i = 1; i < N; ++i)
        state_[i] = 1812433253u * (state_[i - 1] ^ (state_[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
}

int Random::getSeed() { return seed_; }

// In place and ascending, so words from i = 227 on see state[k] already renewed. The shift of y
// is arithmetic (bit 31 repeats): this, not the published twister, is the game's sequence.
void Random::reload()
{
    for (int i = 0; i < N; ++i) {
        const std::uint32_t j = state_[(i + 1) % N];
        const std::uint32_t y = (state_[i] & 0x80000000u) | (j & 0x7FFFFFFFu);
        const std::uint32_t z = (y >> 1) | (y & 0x80000000u);
        state_[i] = state_[(i + M) % N] ^ z ^ ((j & 1u) ? 0x9908B0DFu : 0u);
    }
    left_ = N;
    next_ = 0;
}

std::uint32_t Random::nextInt()
{
    if (--left_ == 0)
        reload();
    std::uint32_t y = state_[next_++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

double Random::nextReal()
{
    return static_cast<double>(nextInt()) * (1.0 / 4294967296.0);
}

namespace {
float drawFrom(Random*& generator)
{
    if (!generator)
        generator = new Random(static_cast<int>(std::time(nullptr))); // lives until the program ends
    return unitFloat(generator->nextReal());
}
} // namespace

float unitFloat(double u)
{
    constexpr float belowOne = 1.0f - 1.0f / 16777216.0f;
    const float f = static_cast<float>(u);
    return f < belowOne ? f : belowOne;
}

float visualRandom()
{
    static Random* generator = nullptr;
    return drawFrom(generator);
}

float lineRandom()
{
    static Random* generator = nullptr;
    return drawFrom(generator);
}

} // namespace vesk
