// The seven pieces: each its own key, tempo and mood.

#include "tools/mediagen/Score.h"

namespace trenzel::mediagen {

namespace {

// Semitones above the tonic for each scale degree; a section's chord numbers index these tables,
// so they must stay within 0 to 6. Stage 1 has tonic 57 and chords 0, 5, 2, 6, which puts the
// roots at 57, 65, 60 and 67: A, F, C, G.
constexpr std::array<int, 7> kMinor{0, 2, 3, 5, 7, 8, 10};
// Differs from kMinor only in degree 5, 9 instead of 8. No title chord has its root there, so the
// title's roots would be the same in either scale.
constexpr std::array<int, 7> kDorian{0, 2, 3, 5, 7, 9, 10};
// Degree 1 sits one semitone above the tonic instead of two. Each section of stage 4 has a chord
// on it: with tonic 52 its root is 53, F against the E of the key.
constexpr std::array<int, 7> kPhrygian{0, 1, 3, 5, 7, 8, 10};
// Degree 6 is raised to 11, a semitone below the octave. In the boss piece a chord on 6 has its
// root at 55 + 11 = 66, F#, where kMinor would give F.
constexpr std::array<int, 7> kHarmonicMinor{0, 2, 3, 5, 7, 8, 11};

// Section fields: bars, chords, drums, bass, lead, arp, pad, fill.
std::vector<SongPlan> makePlans()
{
    // Both structs are filled by position, so a field added, removed or moved in Score.h means
    // going through each entry here; drums and bass are both plain ints, and swapping them still
    // compiles. Chord lists repeat over a section, and each has 4 or 8 entries that divide its
    // bars evenly, so no progression is cut short. The last section of each plan asks for a fill,
    // which leads back into the first when the piece loops.
    std::vector<SongPlan> plans;
    // Title: D dorian, 96 BPM, wide and calm: pads, a bell melody, an arpeggio, light drums.
    plans.push_back({"title.ogg", "trenzel - title", 96, 50, kDorian, LeadVoice::Bell, false, 5000, 11,
                     {
                         {8, {0, 3, 6, 0}, 0, 1, false, true, true, false},
                         {8, {0, 3, 6, 0, 0, 3, 4, 6}, 1, 1, true, true, true, false},
                         {8, {2, 6, 3, 0, 2, 6, 4, 4}, 2, 3, true, true, true, true},
                         {8, {0, 3, 6, 0, 0, 3, 4, 6}, 2, 3, true, true, true, false},
                         {8, {2, 6, 3, 0, 2, 6, 4, 4}, 1, 1, false, true, true, true},
                     }});
    // Stage 1: A minor, 138 BPM, bright and driving.
    plans.push_back({"stage1.ogg", "trenzel - stage 1", 138, 57, kMinor, LeadVoice::Saw, false, 3800, 21,
                     {
                         {4, {0, 5, 2, 6}, 3, 2, false, true, false, true},
                         {8, {0, 5, 2, 6}, 3, 2, true, false, true, false},
                         {8, {0, 5, 2, 6}, 3, 2, true, true, true, true},
                         {8, {3, 4, 0, 0, 3, 4, 5, 6}, 2, 3, true, false, true, true},
                         {8, {5, 6, 0, 0, 5, 6, 4, 4}, 1, 1, false, true, true, true},
                         {8, {0, 5, 2, 6}, 3, 2, true, true, true, false},
                         {8, {3, 4, 0, 0, 3, 4, 5, 6}, 3, 3, true, true, true, true},
                     }});
    // Stage 2: C minor, 124 BPM, heavy and mechanical: four on the floor, syncopated bass.
    plans.push_back({"stage2.ogg", "trenzel - stage 2", 124, 48, kMinor, LeadVoice::Square, true, 2600, 31,
                     {
                         {8, {0, 0, 5, 6}, 2, 3, false, true, false, true},
                         {8, {0, 0, 5, 6}, 3, 3, true, false, true, false},
                         {8, {3, 3, 5, 4}, 3, 3, true, true, true, true},
                         {8, {0, 0, 5, 6}, 1, 1, false, true, true, true},
                         {8, {0, 0, 5, 6}, 3, 3, true, true, true, false},
                         {8, {3, 3, 5, 4, 3, 3, 5, 6}, 3, 3, true, true, true, false},
                         {8, {5, 6, 0, 0}, 2, 2, false, true, true, true},
                     }});
    // Stage 3: F# minor, 146 BPM, tense and fast.
    plans.push_back({"stage3.ogg", "trenzel - stage 3", 146, 54, kMinor, LeadVoice::Saw, false, 4500, 41,
                     {
                         {8, {0, 2, 6, 5}, 3, 4, false, true, false, true},
                         {8, {0, 2, 6, 5}, 3, 2, true, false, true, false},
                         {8, {0, 2, 6, 5}, 3, 2, true, true, true, true},
                         {8, {3, 0, 4, 4, 3, 0, 5, 4}, 2, 3, true, true, true, true},
                         {8, {5, 6, 0, 0}, 1, 1, false, true, true, true},
                         {8, {0, 2, 6, 5}, 3, 2, true, true, true, false},
                         {8, {3, 0, 4, 4, 3, 0, 5, 4}, 3, 4, true, true, true, false},
                         {8, {0, 2, 6, 5}, 3, 4, false, true, true, true},
                     }});
    // Stage 4: E phrygian, 112 BPM, dark and sparse.
    plans.push_back({"stage4.ogg", "trenzel - stage 4", 112, 52, kPhrygian, LeadVoice::Square, true, 2000, 51,
                     {
                         {8, {0, 1, 0, 6}, 1, 1, false, false, true, false},
                         {8, {0, 1, 0, 6}, 2, 3, true, false, true, true},
                         {8, {5, 1, 2, 1}, 3, 3, true, true, true, false},
                         {8, {0, 1, 0, 6}, 3, 3, true, true, true, true},
                         {8, {3, 1, 0, 0}, 1, 1, false, true, true, false},
                         {8, {5, 1, 2, 1, 5, 1, 6, 6}, 2, 3, true, false, true, true},
                     }});
    // Stage 5: B minor, 140 BPM, the last stage: broad and heroic.
    plans.push_back({"stage5.ogg", "trenzel - stage 5", 140, 47, kMinor, LeadVoice::Saw, false, 5200, 61,
                     {
                         {8, {0, 4, 5, 2}, 1, 1, false, true, true, true},
                         {8, {0, 4, 5, 2}, 3, 2, true, false, true, false},
                         {8, {5, 6, 0, 0, 5, 6, 2, 6}, 3, 2, true, true, true, true},
                         {8, {3, 4, 0, 5, 3, 4, 6, 6}, 2, 3, true, true, true, true},
                         {8, {0, 4, 5, 2}, 1, 1, false, true, true, false},
                         {8, {0, 4, 5, 2}, 3, 2, true, true, true, false},
                         {8, {5, 6, 0, 0, 5, 6, 2, 6}, 3, 3, true, true, true, false},
                         {8, {3, 4, 0, 5, 3, 4, 6, 6}, 3, 2, true, true, true, true},
                     }});
    // Boss: G harmonic minor, 150 BPM, relentless: galloping bass, driving drums.
    plans.push_back({"boss.ogg", "trenzel - boss", 150, 55, kHarmonicMinor, LeadVoice::Square, false, 4200, 71,
                     {
                         {4, {0, 0, 5, 4}, 3, 4, false, true, false, true},
                         {8, {0, 0, 5, 4}, 3, 4, true, false, true, false},
                         {8, {3, 3, 5, 4}, 3, 4, true, true, true, true},
                         {8, {0, 0, 5, 4}, 2, 3, true, true, true, false},
                         {8, {5, 6, 3, 4}, 3, 4, true, true, true, false},
                         {8, {3, 3, 5, 4}, 3, 4, true, true, true, true},
                     }});
    // The order of the calls above is the order callers see: the title at index 0, stages 1 to 5
    // at their own numbers, the boss at 6.
    return plans;
}

} // namespace

// Hands out the same vector on each call, so references to a plan stay valid until the program's
// static objects are destroyed.
const std::vector<SongPlan>& songPlans()
{
    // Built on the first call rather than at program start; the language makes this initialisation
    // run once even when several threads arrive together.
    static const std::vector<SongPlan> plans = makePlans();
    return plans;
}

} // namespace trenzel::mediagen
