#pragma once
// Small sound-synthesis kit shared by the effects and the music: oscillators, filters and
// envelopes in double precision, all from DetMath so every machine renders the same samples.

#include "tools/mediagen/DetMath.h"
#include "tools/mediagen/Rng.h"

#include <string>
#include <vector>

namespace trenzel::mediagen {

constexpr double kRate = 44100.0;

inline double fastSin(double phase01) { return dsin(phase01 * kTwoPi); } // phase in turns

// Band-limited sawtooth step correction (polyBLEP); t is the phase in turns, dt the step.
inline double polyBlep(double t, double dt)
{
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

class Oscillator {
public:
    explicit Oscillator(double phase = 0.0) : phase_(phase) {}
    double saw(double hz)
    {
        double dt = hz * (1.0 / kRate);
        double out = 2.0 * phase_ - 1.0 - polyBlep(phase_, dt);
        advance(dt);
        return out;
    }
    double pulse(double hz, double width)
    {
        double dt = hz * (1.0 / kRate);
        double p2 = phase_ + width;
        if (p2 >= 1.0) p2 -= 1.0;
        double out = (phase_ < width ? 1.0 : -1.0) + polyBlep(phase_, dt) - polyBlep(p2, dt);
        advance(dt);
        return out;
    }
    double sine(double hz)
    {
        double out = fastSin(phase_);
        advance(hz * (1.0 / kRate));
        return out;
    }
    double triangle(double hz)
    {
        double out = phase_ < 0.5 ? 4.0 * phase_ - 1.0 : 3.0 - 4.0 * phase_;
        advance(hz * (1.0 / kRate));
        return out;
    }
    double phase() const { return phase_; }

private:
    void advance(double dt)
    {
        phase_ += dt;
        phase_ -= dfloor(phase_);
    }
    double phase_;
};

// State-variable filter (trapezoidal); set the cutoff, then feed samples.
class Svf {
public:
    void set(double hz, double q)
    {
        hz = clampd(hz, 10.0, kRate * 0.45);
        g_ = dtan(kPi * hz / kRate);
        k_ = 1.0 / q;
        a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
    }
    void process(double x)
    {
        double v3 = x - ic2_;
        double v1 = a1_ * (ic1_ + g_ * v3);
        double v2 = ic2_ + g_ * v1;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        low_ = v2;
        band_ = v1;
        high_ = x - k_ * v1 - v2;
    }
    double low(double x) { process(x); return low_; }
    double band(double x) { process(x); return band_; }
    double high(double x) { process(x); return high_; }

private:
    double g_ = 0.1, k_ = 1.0, a1_ = 1.0;
    double ic1_ = 0, ic2_ = 0, low_ = 0, band_ = 0, high_ = 0;
};

class OnePole {
public:
    void set(double hz) { a_ = 1.0 - dexp(-kTwoPi * hz / kRate); }
    double low(double x) { return y_ += a_ * (x - y_); }
    double high(double x) { return x - low(x); }

private:
    double a_ = 1.0, y_ = 0;
};

// Exponential decay multiplier per sample for a time constant in seconds.
inline double decayPerSample(double seconds) { return dexp(-1.0 / (seconds * kRate)); }

// Attack-decay envelope value at time t: linear rise over attack, then exp(-(t-attack)/decay).
inline double adEnvelope(double t, double attack, double decay)
{
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return dexp(-(t - attack) / decay);
}

// Soft clipper with unity slope at zero.
inline double softClip(double x, double drive) { return dtanh(x * drive) / dtanh(drive); }

// Scales to the given peak; silence stays silence.
void normalise(std::vector<double>& samples, double peak);

// Writes mono or interleaved stereo 16-bit PCM WAV at 44100 Hz; throws on failure.
void writeWav(const std::string& path, const std::vector<double>& samples, int channels);

} // namespace trenzel::mediagen
