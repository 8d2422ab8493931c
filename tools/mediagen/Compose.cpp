// Composition: a melody from two one-bar motifs and a cadence per four-bar phrase, chord tones on
// the strong steps, bass and arpeggio from the bar's chord, drums from per-level patterns.

#include "tools/mediagen/Score.h"

#include "tools/mediagen/Rng.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace trenzel::mediagen {

// Uses the same bar count by which compose advances from section to section; a plan without
// sections gives 0.
int totalBars(const SongPlan& plan)
{
    int bars = 0;
    for (const Section& s : plan.sections) bars += s.bars;
    return bars;
}

namespace {

// One bar on a sixteenth grid: 'x' starts a note, '-' holds it, '.' rests.
const char* const kSlowRhythms[] = {
    "x-------x-------", "x-----x-x-------", "x---x---x-------", "x-------x---x---",
    "x-----------x---", "x---x-x-x-------", "x-----x---x-----",
};
const char* const kFastRhythms[] = {
    "x--x--x-x---x---", "x---x-x-x--x----", "x-x---x---x-x---", "x--x--x---x-x-x-",
    "x---x---x-x-x---", "x-x-x-x-x---x---", "x--x--x-x--x--x-", "x---x--x--x-x---",
};
const char* const kCadences[] = {"x---------------", "x-------x-------", "x-----x---------"};

// Both values are in sixteenths of a bar; dividing by 4 gives beats.
struct Onset {
    int step, length;
};

// "x-----x---------" becomes {0, 6} and {6, 10}. The string must hold at least 16 characters, and
// a '-' that follows a rest belongs to no note.
std::vector<Onset> parseRhythm(const char* r)
{
    std::vector<Onset> out;
    for (int i = 0; i < 16; ++i) {
        if (r[i] != 'x') continue;
        int len = 1;
        while (i + len < 16 && r[i + len] == '-') ++len;
        out.push_back({i, len});
    }
    return out;
}

struct Motif {
    std::vector<Onset> rhythm;
    std::vector<int> contour; // scale steps from the bar's anchor
};

// The contour is a random walk: mostly single scale steps, sometimes two, with a 0.3 chance of
// turning round before each move. The offset is stored before it moves, so a motif starts on its
// anchor, and clamping keeps it from 4 steps below to 5 above.
Motif makeMotif(Rng& rng, bool fast)
{
    Motif m;
    // The arguments 8 and 7 are the lengths of the two rhythm tables and must change with them.
    m.rhythm = fast ? parseRhythm(kFastRhythms[rng.below(8)]) : parseRhythm(kSlowRhythms[rng.below(7)]);
    int at = 0;
    int direction = rng.chance(0.5) ? 1 : -1;
    for (size_t i = 0; i < m.rhythm.size(); ++i) {
        m.contour.push_back(at);
        int step = rng.chance(0.7) ? 1 : 2;
        if (rng.chance(0.3)) direction = -direction;
        at += direction * step;
        at = std::max(-4, std::min(5, at));
    }
    return m;
}

// Holds only a reference to the plan, so the plan must outlive it. Chord tests work on scale
// indices; pitch turns an index into MIDI as the last step.
class Harmony {
public:
    explicit Harmony(const SongPlan& plan) : plan_(plan) {}

    // Scale index (7 per octave, 0 = tonic of octave 0 of the key) to MIDI.
    double pitch(int index) const
    {
        // Division in C++ truncates toward zero, so negative indices need their own rounding down:
        // -1 gives octave -1 and degree 6, -7 gives octave -1 and degree 0. The degree therefore
        // stays within 0 to 6.
        int octave = index >= 0 ? index / 7 : -((-index + 6) / 7);
        int degree = index - octave * 7;
        return plan_.tonic + 12 * octave + plan_.scale[static_cast<size_t>(degree)];
    }

    static bool isChordTone(int index, int root)
    {
        // The second modulo makes negative differences positive. Offsets 0, 2 and 4 in scale steps
        // are the root, third and fifth, in whichever octave.
        int d = ((index - root) % 7 + 7) % 7;
        return d == 0 || d == 2 || d == 4;
    }

    static int nearestChordTone(int index, int root)
    {
        // Searches outward and tries the lower side first, so ties go down: with root 0, index 1
        // gives 0, and index 6 gives 7.
        for (int k = 0; k < 4; ++k) {
            if (isChordTone(index - k, root)) return index - k;
            if (isChordTone(index + k, root)) return index + k;
        }
        return index;
    }

private:
    const SongPlan& plan_;
};

// Moves by whole octaves, so a chord tone stays a chord tone: 18 in the range 5 to 16 becomes 11.
// The range must span at least 7 indices, or the second loop can end above hi.
int foldRange(int index, int lo, int hi)
{
    while (index > hi) index -= 7;
    while (index < lo) index += 7;
    return index;
}

// A section's tune: two motifs and a cadence rhythm. Sections over the same chords share one, so
// a theme comes back when its harmony does.
struct Theme {
    Motif a, b;
    std::vector<Onset> cadence;
};

Theme makeTheme(Rng& rng, bool fast)
{
    Theme t;
    t.a = makeMotif(rng, fast);
    t.b = makeMotif(rng, fast);
    t.cadence = parseRhythm(kCadences[rng.below(3)]);
    return t;
}

// The bars of each phrase use motif a, b, a and then the cadence. The reference `last` carries the
// scale index of the latest lead note across bars and sections, so each new bar is anchored near
// where the tune stopped.
void addMelody(const SongPlan& plan, const Section& sec, int firstBar, const Theme& theme, Rng& rng, int& last,
               std::vector<Note>& out)
{
    Harmony h(plan);
    const Motif& a = theme.a;
    const Motif& b = theme.b;
    const std::vector<Onset>& cadence = theme.cadence;
    const int lo = 5, hi = 16; // around the octave above the tonic
    for (int bar = 0; bar < sec.bars; ++bar) {
        // The chord list repeats when the section is longer than it. It must not be empty, as the
        // modulo would then divide by zero.
        int root = sec.chords[static_cast<size_t>(bar) % sec.chords.size()];
        int phrase = bar % 4;
        double beat0 = (firstBar + bar) * 4.0;
        if (phrase == 3) {
            // Cadence: rest on a chord tone, the root at the end of each eight bars.
            int target = (bar % 8 == 7) ? Harmony::nearestChordTone(foldRange(root + 7, lo, hi), root)
                                        : Harmony::nearestChordTone(last, root);
            if (bar % 8 == 7) {
                // Picks a root near the previous note. With root 3 and last 12, r is 10 and stays;
                // with last 9, r is 3, which is 6 steps away, so 10 is used.
                int r = root + 7 * ((last - root) / 7);
                target = foldRange(std::abs(r - last) <= 3 ? r : r + 7, lo, hi);
            }
            for (const Onset& o : cadence) {
                out.push_back({beat0 + o.step / 4.0, o.length / 4.0 * 0.95, h.pitch(target), 0.85, Part::Lead});
                last = target;
                // Later cadence notes move about a third up or down to another chord tone. The
                // random draw also happens after the final onset, so skipping it there would shift
                // later random choices.
                target = Harmony::nearestChordTone(target + (rng.chance(0.5) ? 2 : -2), root);
                target = foldRange(target, lo, hi);
            }
            continue;
        }
        const Motif& m = (phrase == 1) ? b : a;
        int anchor = foldRange(Harmony::nearestChordTone(last, root), lo, hi);
        // From the second phrase of a section on, the third bar (bar 6, 10 and so on) ends its
        // motif on a changed note, so the repeat is not exact.
        bool vary = bar >= 4 && phrase == 2;
        for (size_t i = 0; i < m.rhythm.size(); ++i) {
            const Onset& o = m.rhythm[i];
            int idx = anchor + m.contour[i];
            if (vary && i + 1 == m.rhythm.size()) idx += rng.chance(0.5) ? 2 : -1;
            // Snapping comes after the variation, so notes starting on either half of the bar fit
            // the chord even when varied.
            if (o.step % 8 == 0) idx = Harmony::nearestChordTone(idx, root);
            idx = foldRange(idx, lo, hi);
            double vel = (o.step % 4 == 0) ? 0.9 : 0.72;
            // Sounding for 0.9 of the written length leaves a small gap before the next note. Step
            // 6 starts 1.5 beats into the bar.
            out.push_back({beat0 + o.step / 4.0, o.length / 4.0 * 0.9, h.pitch(idx), vel, Part::Lead});
            last = idx;
        }
    }
}

// The root sits one octave (7 scale steps) below the chord's index. Styles other than 1 to 4 add
// no notes.
void addBass(const SongPlan& plan, const Section& sec, int firstBar, std::vector<Note>& out)
{
    Harmony h(plan);
    for (int bar = 0; bar < sec.bars; ++bar) {
        int root = sec.chords[static_cast<size_t>(bar) % sec.chords.size()];
        double b0 = (firstBar + bar) * 4.0;
        double r = h.pitch(root - 7), fifth = h.pitch(root + 4 - 7);
        switch (sec.bass) {
        case 1:
            out.push_back({b0, 3.8, r, 0.9, Part::Bass});
            break;
        case 2:
            // Eighth notes alternate between the root and its octave. The octave is + 12 here
            // because r is already in semitones, not scale steps.
            for (int e = 0; e < 8; ++e) out.push_back({b0 + e * 0.5, 0.42, e % 2 ? r + 12 : r, e % 2 ? 0.7 : 0.95, Part::Bass});
            break;
        case 3: {
            // The onsets are 3, 3 and 2 sixteenths apart, twice per bar; only the one at step 11
            // plays the fifth.
            const int steps[] = {0, 3, 6, 8, 11, 14};
            for (int k = 0; k < 6; ++k)
                out.push_back({b0 + steps[k] / 4.0, k == 2 ? 0.45 : 0.6, k == 4 ? fifth : r, k == 0 ? 1.0 : 0.8, Part::Bass});
            break;
        }
        case 4: {
            // Each beat leaves out its second sixteenth. From k = 9, which is step 12, the last
            // beat moves to the fifth.
            const int steps[] = {0, 2, 3, 4, 6, 7, 8, 10, 11, 12, 14, 15};
            for (int k = 0; k < 12; ++k)
                out.push_back({b0 + steps[k] / 4.0, 0.2, (k >= 9) ? fifth : r, steps[k] % 4 == 0 ? 1.0 : 0.7, Part::Bass});
            break;
        }
        default:
            break;
        }
    }
}

void addChords(const SongPlan& plan, const Section& sec, int firstBar, std::vector<Note>& out)
{
    Harmony h(plan);
    for (int bar = 0; bar < sec.bars; ++bar) {
        int root = sec.chords[static_cast<size_t>(bar) % sec.chords.size()];
        double b0 = (firstBar + bar) * 4.0;
        if (sec.pad)
            for (int t : {0, 2, 4, 7}) out.push_back({b0, 4.0, h.pitch(root + t), t == 7 ? 0.5 : 0.7, Part::Pad});
        if (sec.arp) {
            // The shape rises to the third above the octave and falls back within eight
            // sixteenths, so it plays twice per bar, an octave above the chord's index.
            const int shape[8] = {0, 2, 4, 7, 9, 7, 4, 2};
            for (int s = 0; s < 16; ++s)
                out.push_back({b0 + s / 4.0, 0.2, h.pitch(root + shape[s % 8] + 7), s % 4 == 0 ? 0.9 : 0.6, Part::Arp});
        }
    }
}

void addDrums(const SongPlan& plan, const Section& sec, int firstBar, bool crash, std::vector<Note>& out)
{
    if (sec.drums == 0) return;
    // Per level: kick, snare, closed hat, open hat over sixteen steps.
    struct Pattern {
        const char *kick, *snare, *hat, *open;
    };
    const Pattern light{"x.......x.......", "................", "x...x...x...x...", "................"};
    const Pattern full{"x.....x.x.......", "....x.......x...", "x.x.x.x.x.x.x.x.", "..............x."};
    const Pattern drive{"x.....x.x.x.....", "....x.......x...", "xxxxxxxxxxxxxxxx", "..x...x...x...x."};
    const Pattern floor{"x...x...x...x...", "....x.......x...", "x.x.x.x.x.x.x.x.", "..x...x...x...x."};
    // Level 1 ignores fourOnFloor. With that flag set, level 2 and higher levels share one
    // pattern.
    const Pattern& p = sec.drums == 1 ? light : sec.drums == 2 ? (plan.fourOnFloor ? floor : full)
                                                               : (plan.fourOnFloor ? floor : drive);
    for (int bar = 0; bar < sec.bars; ++bar) {
        double b0 = (firstBar + bar) * 4.0;
        bool fillBar = sec.fill && bar == sec.bars - 1;
        for (int s = 0; s < 16; ++s) {
            double at = b0 + s / 4.0;
            // A fill takes the second half of the section's last bar. Snares on every step grow
            // from 0.45 to 0.94, the hats stop, and a kick can only fall on step 8.
            bool inFill = fillBar && s >= 8;
            if (p.kick[s] == 'x' && !(inFill && s > 8)) out.push_back({at, 0.5, 0, 1.0, Part::Kick});
            if (inFill) {
                out.push_back({at, 0.25, 0, 0.45 + 0.07 * (s - 8), Part::Snare});
                continue;
            }
            if (p.snare[s] == 'x') out.push_back({at, 0.5, 0, 0.95, Part::Snare});
            if (p.hat[s] == 'x') out.push_back({at, 0.1, 0, s % 4 == 0 ? 0.8 : 0.55, Part::HatClosed});
            if (p.open[s] == 'x') out.push_back({at, 0.4, 0, 0.6, Part::HatOpen});
        }
    }
    // The early return above means that a section without drums gets no crash either.
    if (crash) out.push_back({firstBar * 4.0, 4.0, 0, 0.8, Part::Crash});
}

} // namespace

// One generator serves the whole song, so an added draw or a reordered section changes the melody
// after it. Notes are appended section by section and part by part, so the result is not sorted by
// time.
std::vector<Note> compose(const SongPlan& plan)
{
    std::vector<Note> notes;
    Rng rng(plan.seed);
    int bar = 0;
    int last = 9;
    bool previousFill = false;
    std::vector<std::pair<std::vector<int>, Theme>> themes; // in order of first use
    for (const Section& sec : plan.sections) {
        if (sec.lead) {
            auto it = std::find_if(themes.begin(), themes.end(), [&](const auto& t) { return t.first == sec.chords; });
            if (it == themes.end()) {
                themes.push_back({sec.chords, makeTheme(rng, plan.bpm >= 115)});
                // push_back may move the vector's storage, so the iterator has to be taken again.
                it = themes.end() - 1;
            }
            addMelody(plan, sec, bar, it->second, rng, last, notes);
        }
        addBass(plan, sec, bar, notes);
        addChords(plan, sec, bar, notes);
        // The crash marks the start of the song and each section that follows one with its fill
        // flag set.
        addDrums(plan, sec, bar, previousFill || bar == 0, notes);
        previousFill = sec.fill;
        bar += sec.bars;
    }
    return notes;
}

} // namespace trenzel::mediagen
