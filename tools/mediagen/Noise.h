/*
 * Hashes the corners of the unit cell around a point to fixed random values and blends them
 * smoothly into one number. The fractal version adds several such layers, each finer and weaker,
 * and divides by their total weight. Nothing is stored between calls, so equal arguments give
 * equal results in whatever order points are asked for.
 */
#pragma once
// Value noise on an integer lattice, from the stateless hash: smooth, repeatable, seedable.

#include "tools/mediagen/DetMath.h"
#include "tools/mediagen/Rng.h"

namespace trenzel::mediagen {

inline double latticeValue(std::int32_t x, std::int32_t y, std::int32_t z, std::uint32_t seed)
{
    // Keeps 24 bits, so the largest result is 16777215/16777216, just below 1.
    return static_cast<double>(hash3(x, y, z, seed) >> 8) * (1.0 / 16777216.0);
}

// In [0, 1).
inline double valueNoise3(double x, double y, double z, std::uint32_t seed)
{
    double fx = dfloor(x), fy = dfloor(y), fz = dfloor(z);
    // Flooring before the cast keeps negatives right: -0.3 lies in cell -1 at fraction 0.7.
    auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy), iz = static_cast<std::int32_t>(fz);
    double tx = x - fx, ty = y - fy, tz = z - fz;
    // The curve is flat at 0 and 1, which hides creases between cells.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    tz = tz * tz * (3 - 2 * tz);
    double c[2][2][2];
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) c[k][j][i] = latticeValue(ix + i, iy + j, iz + k, seed);
    double a0 = mix(mix(c[0][0][0], c[0][0][1], tx), mix(c[0][1][0], c[0][1][1], tx), ty);
    double a1 = mix(mix(c[1][0][0], c[1][0][1], tx), mix(c[1][1][0], c[1][1][1], tx), ty);
    return mix(a0, a1, tz);
}

// Fractal sum of octaves, normalised to [0, 1).
inline double fbm3(double x, double y, double z, int octaves, std::uint32_t seed)
{
    double sum = 0, amp = 0.5, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        // Each octave gets its own seed, so layers do not repeat one pattern.
        sum += valueNoise3(x, y, z, seed + static_cast<std::uint32_t>(o) * 101u) * amp;
        norm += amp;
        x *= 2.03;
        y *= 2.03;
        z *= 2.03;
        amp *= 0.5;
    }
    return sum / norm;
}

} // namespace trenzel::mediagen
