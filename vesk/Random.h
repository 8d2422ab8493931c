#pragma once
// The game's Mersenne-twister generator. Its reload step shifts arithmetically, unlike the
// published MT19937: every machine of a network game and every replay must draw this sequence.

#include <cstdint>

#include "vesk/Object.h"

namespace vesk {

class IRandom : public Object {
public:
    virtual ~IRandom() = default;
    virtual int getSeed() = 0;
    virtual std::uint32_t nextInt() = 0;
    virtual double nextReal() = 0; // [0, 1)
};

class Random : public IRandom {
public:
    explicit Random(int seed);
    int getSeed() override;
    std::uint32_t nextInt() override;
    double nextReal() override;

private:
    void reload();
    std::uint32_t state_[624];
    int left_;
    int next_;
    int seed_;
};

// Clock-seeded generators for looks only; nothing that decides a game may read them. Both in
// [0, 1).
float visualRandom();
float lineRandom();
// A draw of [0, 1) as a float below 1: the nearest float to a draw just under 1 is 1 itself.
float unitFloat(double u);

} // namespace vesk
