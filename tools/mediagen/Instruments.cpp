// The instruments and the mixing desk: each note is rendered on its own (so a piece is a plain sum
// of notes and its tail can be folded onto its start), placed in the stereo field with sends to
// an echo and a room.

#include "tools/mediagen/Score.h"

#include "tools/mediagen/Synth.h"

#include <algorithm>
#include <cmath>

namespace trenzel::mediagen {

namespace {

// Times are in seconds and levels run from 0 to 1. Release must stay above zero because it is a
// divisor, while a zero attack or decay just skips its own branch.
struct Adsr {
    double attack, decay, sustain, release;

    double at(double t, double length) const
    {
        if (t < 0) return 0;
        if (t >= length) {
            // The release falls from whatever level the note had reached, found by calling again
            // with a length one second longer so that the call cannot land in this branch. With
            // attack 0.012, decay 0.3 and sustain 0.65, a 0.1 s note is let go at about 0.90
            // rather than 0.65, so short notes end without a jump.
            double held = at(length - 1e-9, length + 1.0);
            return held * std::max(0.0, 1.0 - (t - length) / release);
        }
        if (t < attack) return t / attack;
        if (t < attack + decay) return 1.0 - (1.0 - sustain) * (t - attack) / decay;
        return sustain;
    }
};

// One note in mono, with its gain not yet applied. Pan runs from -1 (left) to 1 (right); echo and
// room are send amounts that render() multiplies by gain, so turning a voice down turns its
// effects down too.
struct Voice {
    std::vector<double> samples;
    double pan = 0, gain = 1, echo = 0, room = 0;
};

// The cast drops the fraction; the extra sample keeps a zero length from giving an empty buffer.
std::vector<double> blank(double seconds) { return std::vector<double>(static_cast<size_t>(seconds * kRate) + 1, 0.0); }

// The buffer outlasts the note by the release time so that the fade fits inside it; bass, pad and
// arp do the same. The seed sets the starting phases of a and b, so equal notes can differ while
// the same seed repeats them.
Voice lead(const Note& n, const SongPlan& plan, double seconds, std::uint64_t seed)
{
    Voice v;
    v.pan = 0.05;
    v.gain = 0.48;
    v.echo = 0.35;
    v.room = 0.25;
    Adsr env = plan.lead == LeadVoice::Bell ? Adsr{0.004, 1.2, 0.0, 0.6} : Adsr{0.012, 0.3, 0.65, 0.16};
    v.samples = blank(seconds + env.release);
    double hz = midiToHz(n.pitch);
    Rng rng(seed);
    Oscillator a(rng.uniform()), b(rng.uniform()), c, mod;
    Oscillator vib;
    Svf filter;
    for (size_t i = 0; i < v.samples.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Vibrato stays out for the first 0.18 s and reaches its full 0.12 semitone at 0.5 s, so
        // short notes sound straight. The factor 0.0577623 is ln(2)/12, which turns semitones into
        // a relative change of frequency.
        double depth = smoothstep(0.18, 0.5, t) * 0.12;
        double f = hz * (1.0 + vib.sine(5.6) * depth * 0.0577623); // 2^(x/12) near x = 0
        double x;
        if (plan.lead == LeadVoice::Bell) {
            // Two-operator FM: a bright strike that mellows into a pure tone.
            double index = 2.2 * dexp(-t / 0.25) + 0.3;
            double m = mod.sine(f * 2.0) * index;
            double ph = c.phase();
            x = dsin((ph + m / kTwoPi) * kTwoPi) * 0.8 + a.sine(f * 2.0) * 0.12 * dexp(-t / 0.4);
            // The result is dropped on purpose: this call only moves the carrier's phase on for
            // the next sample. The modulated sine above reads that phase and would otherwise stay
            // on one spot.
            c.sine(f);
        } else if (plan.lead == LeadVoice::Square) {
            x = a.pulse(f, 0.5 + 0.15 * dsin(t * 2.1)) * 0.55 + b.saw(f * 1.004) * 0.35;
        } else {
            x = a.saw(f * 0.996) * 0.5 + b.saw(f * 1.004) * 0.5 + c.pulse(f * 0.5, 0.5) * 0.2;
        }
        if (plan.lead != LeadVoice::Bell) {
            // The cutoff is refreshed every 16 samples to save work, and sample 0 passes the test,
            // so the filter is set before its first use. It slides from 1.35 down towards 0.45
            // times leadCutoff.
            if ((i & 15) == 0) filter.set(plan.leadCutoff * (0.45 + 0.9 * dexp(-t / 0.15)), 0.9);
            x = filter.low(x);
        }
        v.samples[i] = x * env.at(t, seconds) * n.velocity;
    }
    return v;
}

Voice bass(const Note& n, double seconds)
{
    Voice v;
    v.gain = 0.38;
    v.room = 0.03;
    Adsr env{0.003, 0.12, 0.7, 0.04};
    v.samples = blank(seconds + env.release);
    double hz = midiToHz(n.pitch);
    Oscillator a, sub;
    Svf filter;
    for (size_t i = 0; i < v.samples.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Velocity opens the filter as well as scaling the level, so harder notes are brighter:
        // the sweep starts at 1660 Hz for velocity 1 and at 910 Hz for 0.5. The sub sine below
        // bypasses the filter.
        if ((i & 15) == 0) filter.set(160.0 + 1500.0 * dexp(-t / 0.09) * n.velocity, 1.2);
        double x = filter.low(a.saw(hz)) + sub.sine(hz) * 0.55;
        v.samples[i] = x * env.at(t, seconds) * n.velocity;
    }
    return v;
}

Voice pad(const Note& n, double seconds, std::uint64_t seed)
{
    Voice v;
    v.gain = 0.075;
    // Spreads chords by pitch alone: 60 goes to -0.45, 61 to the centre and 62 to 0.45, so a
    // repeated pitch keeps its place.
    v.pan = (static_cast<int>(n.pitch) % 3 - 1) * 0.45;
    v.echo = 0.0;
    v.room = 0.55;
    Adsr env{0.35, 0.5, 0.8, 0.7};
    v.samples = blank(seconds + env.release);
    double hz = midiToHz(n.pitch);
    Rng rng(seed);
    Oscillator o[3] = {Oscillator(rng.uniform()), Oscillator(rng.uniform()), Oscillator(rng.uniform())};
    const double detune[3] = {0.994, 1.0, 1.006};
    Svf filter;
    filter.set(1100.0, 0.7);
    for (size_t i = 0; i < v.samples.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double x = o[0].saw(hz * detune[0]) + o[1].saw(hz * detune[1]) + o[2].saw(hz * detune[2]);
        v.samples[i] = filter.low(x) * env.at(t, seconds) * n.velocity;
    }
    return v;
}

// Here step is the pan position, not a time.
Voice arp(const Note& n, double seconds, double step)
{
    Voice v;
    v.gain = 0.11;
    v.pan = step;
    v.echo = 0.5;
    v.room = 0.2;
    Adsr env{0.002, 0.08, 0.25, 0.05};
    v.samples = blank(seconds + env.release);
    double hz = midiToHz(n.pitch);
    Oscillator a;
    Svf filter;
    for (size_t i = 0; i < v.samples.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        if ((i & 15) == 0) filter.set(500.0 + 3500.0 * dexp(-t / 0.04), 1.4);
        v.samples[i] = filter.low(a.pulse(hz, 0.3)) * env.at(t, seconds) * n.velocity;
    }
    return v;
}

// Drums ignore the note's length: each case picks its own buffer size and fades to zero by the end
// of it, so no hit is cut off with a click. A part without a case returns no samples, and the mix
// loop then adds nothing.
Voice drum(const Note& n, std::uint64_t seed)
{
    Voice v;
    Rng rng(seed);
    switch (n.part) {
    case Part::Kick: {
        v.gain = 0.42;
        v.samples = blank(0.45);
        Oscillator o;
        OnePole click;
        click.set(3000.0);
        for (size_t i = 0; i < v.samples.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            // The pitch drops from 166 Hz towards 46 Hz and is near 90 Hz after 35 ms, which gives
            // the thump.
            double f = 46.0 + 120.0 * dexp(-t / 0.035);
            double body = o.sine(f) * adEnvelope(t, 0.001, 0.16) * (1.0 - smoothstep(0.35, 0.45, t));
            double hit = click.low(rng.bipolar()) * adEnvelope(t, 0.0005, 0.004) * 0.6;
            // Velocity goes in before the clipper, so hard hits are driven further into it and
            // change in tone as well as level.
            v.samples[i] = softClip((body + hit) * n.velocity, 1.5);
        }
        break;
    }
    case Part::Snare: {
        v.gain = 0.6;
        v.room = 0.2;
        v.samples = blank(0.3);
        Oscillator o;
        Svf noise;
        noise.set(3500.0, 0.6);
        for (size_t i = 0; i < v.samples.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            double tone = o.sine(190.0 + 40.0 * dexp(-t / 0.02)) * adEnvelope(t, 0.001, 0.05);
            double hiss = noise.band(rng.bipolar()) * adEnvelope(t, 0.001, 0.09) * 1.6;
            v.samples[i] = (tone * 0.7 + hiss) * n.velocity * (1.0 - smoothstep(0.25, 0.3, t));
        }
        break;
    }
    case Part::HatClosed:
    case Part::HatOpen: {
        bool open = n.part == Part::HatOpen;
        v.gain = open ? 0.15 : 0.18;
        v.pan = 0.3;
        v.room = 0.1;
        double len = open ? 0.35 : 0.07;
        v.samples = blank(len);
        Svf high;
        high.set(8000.0, 0.8);
        for (size_t i = 0; i < v.samples.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            // The last 30 percent of the buffer is the fade: 0.049 to 0.07 s when closed, 0.245 to
            // 0.35 s when open.
            double e = adEnvelope(t, 0.0008, open ? 0.09 : 0.015) * (1.0 - smoothstep(len * 0.7, len, t));
            v.samples[i] = high.high(rng.bipolar()) * e * n.velocity;
        }
        break;
    }
    case Part::Crash: {
        v.gain = 0.11;
        v.pan = -0.35;
        v.room = 0.3;
        v.samples = blank(2.2);
        Svf high, band;
        high.set(5000.0, 0.7);
        band.set(7000.0, 1.5);
        for (size_t i = 0; i < v.samples.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            // Both filters must get the same noise sample, so it is drawn once.
            double w = rng.bipolar();
            double e = adEnvelope(t, 0.002, 0.6) * (1.0 - smoothstep(1.6, 2.2, t));
            v.samples[i] = (high.high(w) + band.band(w) * 0.8) * e * n.velocity;
        }
        break;
    }
    default:
        break;
    }
    return v;
}

// Stereo ping-pong echo with a darkening feedback path.
void echo(const std::vector<double>& send, size_t delay, std::vector<double>& left, std::vector<double>& right)
{
    std::vector<double> l(send.size(), 0.0), r(send.size(), 0.0);
    OnePole dampL, dampR;
    dampL.set(3000.0);
    dampR.set(3000.0);
    for (size_t i = 0; i < send.size(); ++i) {
        // The two lines feed each other: l takes in r from one delay ago and r takes in l. Each
        // crossing multiplies by 0.42 after the low-pass, so a round trip keeps at most about 0.18
        // and the repeats die out, duller each time.
        double fl = i >= delay ? r[i - delay] : 0.0;
        double fr = i >= delay ? l[i - delay] : 0.0;
        l[i] = send[i] + dampL.low(fl) * 0.42;
        r[i] = dampR.low(fr) * 0.42 * (i >= delay ? 1.0 : 0.0);
    }
    for (size_t i = 0; i < send.size(); ++i) {
        // Reading l one delay late keeps the undelayed send out of the output; the dry note is
        // already in the mix.
        double wl = i >= delay ? l[i - delay] : 0.0;
        left[i] += wl * 0.3;
        right[i] += r[i] * 0.3;
    }
}

// A small room: parallel damped combs into two all-passes per side (Schroeder).
void room(const std::vector<double>& send, std::vector<double>& left, std::vector<double>& right)
{
    // The second side's combs are each 23 samples longer than the first's, so the two sides ring
    // differently and a mono send comes out wide.
    const size_t combs[2][4] = {{1557, 1617, 1491, 1422}, {1580, 1640, 1514, 1445}};
    const size_t passes[2] = {225, 556};
    for (int side = 0; side < 2; ++side) {
        std::vector<double> wet(send.size(), 0.0);
        for (size_t len : combs[side]) {
            std::vector<double> line(len, 0.0);
            double lp = 0;
            size_t pos = 0;
            for (size_t i = 0; i < send.size(); ++i) {
                // The slot at pos holds what was written len samples ago, so it must be read
                // before it is overwritten. The low-pass weights add up to 1, which leaves 0.83 as
                // the highest loop gain; at 1 or more the room would never die away.
                double y = line[pos];
                lp = y * 0.7 + lp * 0.3;
                line[pos] = send[i] + lp * 0.83;
                wet[i] += y * 0.25;
                if (++pos == len) pos = 0;
            }
        }
        for (size_t len : passes) {
            std::vector<double> line(len, 0.0);
            size_t pos = 0;
            for (size_t i = 0; i < wet.size(); ++i) {
                double buf = line[pos];
                double out = buf - wet[i] * 0.5;
                line[pos] = wet[i] + buf * 0.5;
                wet[i] = out;
                if (++pos == len) pos = 0;
            }
        }
        std::vector<double>& dest = side == 0 ? left : right;
        for (size_t i = 0; i < wet.size(); ++i) dest[i] += wet[i] * 0.3;
    }
}

} // namespace

// Both outputs are replaced and come back as the piece's length plus tailSamples; writeMusic()
// subtracts the tail again to find the loop point. A bar is 4 beats, so 8 bars at 120 bpm last 16
// s.
void render(const SongPlan& plan, const std::vector<Note>& notes, size_t tailSamples,
            std::vector<double>& left, std::vector<double>& right)
{
    const double secondsPerBeat = 60.0 / plan.bpm;
    const auto length = static_cast<size_t>(dround(totalBars(plan) * 4.0 * secondsPerBeat * kRate));
    const size_t total = length + tailSamples;
    left.assign(total, 0.0);
    right.assign(total, 0.0);
    std::vector<double> echoSend(total, 0.0), roomSend(total, 0.0);
    for (size_t k = 0; k < notes.size(); ++k) {
        const Note& n = notes[k];
        double seconds = n.length * secondsPerBeat;
        // The seed depends on the note's index, so inserting or reordering notes changes the noise
        // and phases of those that move.
        std::uint64_t seed = plan.seed * 1000003ull + k;
        Voice v;
        switch (n.part) {
        case Part::Lead: v = lead(n, plan, seconds, seed); break;
        case Part::Bass: v = bass(n, seconds); break;
        case Part::Pad: v = pad(n, seconds, seed); break;
        case Part::Arp: v = arp(n, seconds, (k % 2) ? 0.35 : -0.35); break;
        default: v = drum(n, seed); break;
        }
        auto start = static_cast<size_t>(dround(n.beat * secondsPerBeat * kRate));
        // Equal-power panning: pan 0 gives 45 degrees and a factor of about 1 on both sides, while
        // -1 gives 1.4142 on the left and nothing on the right.
        double angle = (v.pan + 1.0) * kPi / 4.0;
        double gl = dcos(angle) * v.gain * 1.4142, gr = dsin(angle) * v.gain * 1.4142;
        for (size_t i = 0; i < v.samples.size() && start + i < total; ++i) {
            double x = v.samples[i];
            left[start + i] += x * gl;
            right[start + i] += x * gr;
            echoSend[start + i] += x * v.gain * v.echo;
            roomSend[start + i] += x * v.gain * v.room;
        }
    }
    // The effects run once, after every note is in the sends. The delay is three quarters of a
    // beat, 0.375 s at 120 bpm, so repeats stay in time with the piece.
    echo(echoSend, static_cast<size_t>(dround(0.75 * secondsPerBeat * kRate)), left, right);
    room(roomSend, left, right);
    // Remove sub-sonic drift before the tail is folded back.
    OnePole hl, hr;
    hl.set(25.0);
    hr.set(25.0);
    for (size_t i = 0; i < total; ++i) {
        left[i] = hl.high(left[i]);
        right[i] = hr.high(right[i]);
    }
}

} // namespace trenzel::mediagen
