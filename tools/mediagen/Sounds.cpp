// The sound effects: six explosion sizes, the lock blip, three charge chimes and the boss siren.

#include "tools/mediagen/Sounds.h"

#include "tools/mediagen/Synth.h"

#include <cmath>

namespace trenzel::mediagen {

namespace {

std::vector<double> silence(double seconds) { return std::vector<double>(static_cast<size_t>(seconds * kRate), 0.0); }

// Every effect ends at zero: the last milliseconds fade out so the cut never clicks.
void fadeTail(std::vector<double>& s, double seconds)
{
    auto n = std::min(s.size(), static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < n; ++i) s[s.size() - 1 - i] *= static_cast<double>(i) / n;
}

// One blast: filtered noise body, a falling sine thump, crackle and a low rumble.
struct Blast {
    double length;                  // seconds
    double cutStart, cutEnd, decay; // body: low-pass sweep (Hz) and time constant
    double thumpStart, thumpEnd, thumpDecay, thumpGain;
    double crackleRate, crackleGain; // impulses per second at the start
    double rumbleGain, rumbleDecay;
    double drive;
    std::uint64_t seed;
};

void addBlast(std::vector<double>& out, double at, const Blast& b, double gain)
{
    Rng rng(b.seed);
    Svf body;
    OnePole rumbleLow, rumbleLow2, crackleHigh, crackleLow;
    crackleHigh.set(1500.0);
    crackleLow.set(6000.0);
    rumbleLow.set(160.0);
    rumbleLow2.set(240.0);
    Oscillator thump;
    double brown = 0, crackle = 0, crackleEnv = 0;
    auto start = static_cast<size_t>(at * kRate);
    auto n = static_cast<size_t>(b.length * kRate);
    for (size_t i = 0; i < n && start + i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double u = t / b.length;
        double tail = 1.0 - smoothstep(0.7, 1.0, u);
        if ((i & 15) == 0) body.set(b.cutStart * dpow(b.cutEnd / b.cutStart, std::min(1.0, t / (b.length * 0.6))), 0.8);
        double white = rng.bipolar();
        double x = body.low(white) * adEnvelope(t, 0.003, b.decay) * 1.4;

        double f = b.thumpEnd + (b.thumpStart - b.thumpEnd) * dexp(-t / 0.06);
        x += thump.sine(f) * adEnvelope(t, 0.002, b.thumpDecay) * b.thumpGain;

        // Crackle: sparse clicks, thinning out as the blast dies.
        double rate = b.crackleRate * dexp(-t / (b.length * 0.35));
        if (rng.uniform() < rate / kRate) {
            crackle = rng.bipolar();
            crackleEnv = 0.5 + 0.5 * rng.uniform();
        }
        crackleEnv *= 0.99;
        x += crackleLow.low(crackleHigh.high(crackle * crackleEnv)) * b.crackleGain;

        brown = brown * 0.998 + white * 0.05;
        double rumble = rumbleLow2.low(rumbleLow.low(brown));
        x += rumble * adEnvelope(t, 0.04, b.rumbleDecay) * b.rumbleGain * 3.0;

        out[start + i] += softClip(x * gain, b.drive) * tail;
    }
}

std::vector<double> explosion(const Blast& b)
{
    std::vector<double> s = silence(b.length);
    addBlast(s, 0.0, b, 1.0);
    normalise(s, 0.9);
    return s;
}

// Debris hits: a dry crackle.
std::vector<double> explosion1()
{
    return explosion({0.28, 7000, 2500, 0.035, 220, 110, 0.02, 0.25, 900, 1.2, 0.0, 0.1, 1.5, 101});
}

// An enemy going up: a short pop.
std::vector<double> explosion2()
{
    return explosion({0.6, 6000, 700, 0.09, 160, 55, 0.07, 0.7, 300, 0.6, 0.2, 0.15, 1.8, 102});
}

std::vector<double> explosion3()
{
    return explosion({0.95, 5000, 500, 0.2, 130, 45, 0.11, 0.9, 160, 0.35, 0.4, 0.25, 2.0, 103});
}

std::vector<double> explosion4()
{
    return explosion({1.5, 4500, 380, 0.32, 115, 40, 0.16, 1.0, 130, 0.3, 0.5, 0.45, 2.0, 104});
}

std::vector<double> explosion5()
{
    return explosion({2.5, 4000, 300, 0.55, 100, 34, 0.24, 1.1, 110, 0.3, 0.6, 0.8, 2.0, 105});
}

// The boss's end: three blasts in a row, then a long rumble with crackle.
std::vector<double> explosion6()
{
    std::vector<double> s = silence(5.8);
    addBlast(s, 0.0, {1.6, 4500, 350, 0.35, 110, 38, 0.2, 1.0, 140, 0.3, 0.5, 0.5, 2.0, 106}, 0.8);
    addBlast(s, 0.45, {1.8, 4200, 320, 0.4, 95, 36, 0.22, 1.0, 140, 0.3, 0.5, 0.6, 2.0, 107}, 0.85);
    addBlast(s, 1.0, {4.8, 3800, 220, 1.0, 80, 28, 0.45, 1.2, 120, 0.35, 0.7, 1.5, 2.2, 108}, 1.0);
    normalise(s, 0.9);
    return s;
}

// Square-ish tone from odd sine harmonics, kept below 12 kHz.
double buzz(Oscillator* osc, int count, double hz)
{
    double x = 0;
    for (int h = 0; h < count; ++h) {
        double k = 2.0 * h + 1.0;
        double v = osc[h].sine(hz * k);
        if (hz * k < 12000.0) x += v / k;
    }
    return x;
}

std::vector<double> lock()
{
    std::vector<double> s = silence(0.16);
    const double notes[2] = {midiToHz(91), midiToHz(98)}; // G6, D7
    for (int k = 0; k < 2; ++k) {
        Oscillator osc[4];
        double at = k * 0.045;
        for (size_t i = 0; i < s.size(); ++i) {
            double t = static_cast<double>(i) / kRate - at;
            if (t < 0) continue;
            double env = adEnvelope(t, 0.002, k == 0 ? 0.018 : 0.03);
            s[i] += buzz(osc, 4, notes[k]) * env * (k == 0 ? 0.8 : 1.0);
        }
    }
    normalise(s, 0.8);
    return s;
}

// A bell: inharmonic sine partials, the high ones dying first.
void addBell(std::vector<double>& s, double at, double hz, double gain, double length)
{
    const double ratio[5] = {1.0, 2.0, 2.76, 5.4, 8.93};
    const double amp[5] = {1.0, 0.45, 0.35, 0.18, 0.08};
    Oscillator osc[5];
    for (size_t i = static_cast<size_t>(at * kRate); i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate - at;
        double x = 0;
        for (int p = 0; p < 5; ++p)
            if (hz * ratio[p] < 16000.0) x += osc[p].sine(hz * ratio[p]) * amp[p] * adEnvelope(t, 0.002, length / (1.0 + p * 0.8));
        s[i] += x * gain;
    }
}

std::vector<double> chime(const std::vector<double>& notes, double length, double sweep)
{
    std::vector<double> s = silence(length + 0.1 * notes.size());
    for (size_t k = 0; k < notes.size(); ++k)
        addBell(s, 0.06 * k, midiToHz(notes[k]), 0.7 + 0.1 * k, length * 0.4);
    if (sweep > 0) {
        // A rising breath of filtered noise under the top level.
        Rng rng(777);
        Svf bp;
        for (size_t i = 0; i < s.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            if ((i & 15) == 0) bp.set(800.0 * dpow(8.0, clamp01(t / 0.5)), 3.0);
            s[i] += bp.band(rng.bipolar()) * sweep * adEnvelope(t, 0.25, 0.25);
        }
    }
    normalise(s, 0.75);
    return s;
}

std::vector<double> charge1() { return chime({88, 95}, 0.9, 0); }           // E6 B6
std::vector<double> charge2() { return chime({91, 95, 98}, 1.1, 0); }       // G6 B6 D7
std::vector<double> charge3() { return chime({95, 98, 102, 107}, 1.4, 0.5); } // B6 D7 F#7 B7

// Boss alarm: four rising and falling sweeps of a hard two-voice tone over a sub octave.
std::vector<double> warning()
{
    std::vector<double> s = silence(3.3);
    Oscillator a[8], b[8], sub;
    Svf tone;
    tone.set(3500.0, 0.9);
    const double cycle = 0.8;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double c = t / cycle - dfloor(t / cycle);
        double bend = 0.5 - 0.5 * dcos(kTwoPi * c);
        double hz = 440.0 * dpow(2.0, bend * 0.5);
        double x = buzz(a, 8, hz) + buzz(b, 8, hz * 1.006) * 0.7 + sub.sine(hz * 0.5) * 0.5;
        double gate = smoothstep(0.0, 0.04, c) * (1.0 - smoothstep(0.92, 1.0, c) * 0.7);
        double env = smoothstep(0.0, 0.03, t) * (1.0 - smoothstep(3.0, 3.3, t));
        s[i] = softClip(tone.low(x) * 0.6, 1.5) * gate * env;
    }
    normalise(s, 0.85);
    return s;
}

} // namespace

const std::vector<SoundRecipe>& soundRecipes()
{
    static const std::vector<SoundRecipe> recipes = {
        {"explosion1.wav", explosion1}, {"explosion2.wav", explosion2}, {"explosion3.wav", explosion3},
        {"explosion4.wav", explosion4}, {"explosion5.wav", explosion5}, {"explosion6.wav", explosion6},
        {"lock.wav", lock},             {"warning.wav", warning},       {"charge1.wav", charge1},
        {"charge2.wav", charge2},       {"charge3.wav", charge3},
    };
    return recipes;
}

void writeSounds(const std::string& dir)
{
    for (const SoundRecipe& recipe : soundRecipes()) {
        std::vector<double> s = recipe.make();
        fadeTail(s, 0.04);
        writeWav(dir + "/" + recipe.name, s, 1);
    }
}

} // namespace trenzel::mediagen
