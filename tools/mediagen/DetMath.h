#pragma once
// Transcendental functions built only from +, -, *, / and sqrt, which IEEE 754 rounds the same way
// everywhere. The C library's sin, exp and pow may differ in the last bit between versions, and one
// bit is enough to change a PNG or a WAV file; the media must be the same bytes on every machine.

#include <cmath>
#include <cstdint>

namespace trenzel::mediagen {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 6.28318530717958647692;

inline double dfloor(double x)
{
    double t = static_cast<double>(static_cast<std::int64_t>(x));
    return t > x ? t - 1.0 : t;
}

inline double dround(double x) { return dfloor(x + 0.5); }

inline double clamp01(double x) { return x < 0.0 ? 0.0 : (x > 1.0 ? 1.0 : x); }

inline double clampd(double x, double lo, double hi) { return x < lo ? lo : (x > hi ? hi : x); }

inline double mix(double a, double b, double t) { return a + (b - a) * t; }

inline double smoothstep(double e0, double e1, double x)
{
    double t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0 - 2.0 * t);
}

// Sine with the argument reduced to [-pi/2, pi/2] and its Taylor series to x^17 (Horner form).
inline double dsin(double x)
{
    double k = dround(x * (1.0 / kTwoPi));
    x = (x - k * 6.28318530717958623200) - k * 2.4492935982947064e-16;
    if (x > kPi / 2) x = kPi - x;
    else if (x < -kPi / 2) x = -kPi - x;
    double x2 = x * x;
    double p = 1.0 / 355687428096000.0;            // 1/17!
    p = p * x2 - 1.0 / 1307674368000.0;            // 1/15!
    p = p * x2 + 1.0 / 6227020800.0;               // 1/13!
    p = p * x2 - 1.0 / 39916800.0;                 // 1/11!
    p = p * x2 + 1.0 / 362880.0;                   // 1/9!
    p = p * x2 - 1.0 / 5040.0;                     // 1/7!
    p = p * x2 + 1.0 / 120.0;                      // 1/5!
    p = p * x2 - 1.0 / 6.0;                        // 1/3!
    return x + x * x2 * p;
}

inline double dcos(double x) { return dsin(x + kPi / 2); }

inline double dexp(double x)
{
    if (x < -700.0) return 0.0;
    if (x > 700.0) x = 700.0;
    constexpr double ln2 = 0.69314718055994530942;
    double k = dround(x * (1.0 / ln2));
    double r = x - k * ln2; // |r| <= ln2 / 2: the series to r^13 is exact to double precision
    double p = 1.0 / 6227020800.0;
    p = p * r + 1.0 / 479001600.0;
    p = p * r + 1.0 / 39916800.0;
    p = p * r + 1.0 / 3628800.0;
    p = p * r + 1.0 / 362880.0;
    p = p * r + 1.0 / 40320.0;
    p = p * r + 1.0 / 5040.0;
    p = p * r + 1.0 / 720.0;
    p = p * r + 1.0 / 120.0;
    p = p * r + 1.0 / 24.0;
    p = p * r + 1.0 / 6.0;
    p = p * r + 0.5;
    p = p * r + 1.0;
    p = p * r + 1.0;
    return std::ldexp(p, static_cast<int>(k)); // exact scaling by 2^k
}

inline double dlog(double x)
{
    if (x <= 0.0) return -1e300;
    int e = 0;
    double m = std::frexp(x, &e); // exact: m in [0.5, 1)
    if (m < 0.70710678118654752440) {
        m *= 2.0;
        --e;
    }
    double z = (m - 1.0) / (m + 1.0);
    double z2 = z * z;
    double term = z;
    double sum = 0.0;
    for (int n = 1; n <= 41; n += 2) {
        sum += term / static_cast<double>(n);
        term *= z2;
    }
    return 2.0 * sum + static_cast<double>(e) * 0.69314718055994530942;
}

inline double dpow(double a, double b)
{
    if (a <= 0.0) return 0.0;
    return dexp(b * dlog(a));
}

inline double dtanh(double x)
{
    if (x > 20.0) return 1.0;
    if (x < -20.0) return -1.0;
    double e = dexp(2.0 * x);
    return (e - 1.0) / (e + 1.0);
}

inline double dtan(double x) { return dsin(x) / dcos(x); }

inline double datan(double x)
{
    bool neg = x < 0.0;
    if (neg) x = -x;
    bool inv = x > 1.0;
    if (inv) x = 1.0 / x;
    // Two half-angle steps bring x below tan(pi/16), where the series converges fast.
    x = x / (1.0 + std::sqrt(1.0 + x * x));
    x = x / (1.0 + std::sqrt(1.0 + x * x));
    double x2 = x * x;
    double term = x;
    double sum = 0.0;
    for (int n = 1; n <= 31; n += 2) {
        sum += term / static_cast<double>(n);
        term *= -x2;
    }
    sum *= 4.0;
    if (inv) sum = kPi / 2 - sum;
    return neg ? -sum : sum;
}

inline double datan2(double y, double x)
{
    if (x > 0.0) return datan(y / x);
    if (x < 0.0) return y >= 0.0 ? datan(y / x) + kPi : datan(y / x) - kPi;
    if (y > 0.0) return kPi / 2;
    if (y < 0.0) return -kPi / 2;
    return 0.0;
}

// Semitones above A4 (MIDI 69) to hertz.
inline double midiToHz(double note) { return 440.0 * dpow(2.0, (note - 69.0) / 12.0); }

} // namespace trenzel::mediagen
