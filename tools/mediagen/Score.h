#pragma once
// A piece as data: the song's plan (key, tempo, sections) and the notes composed from it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace trenzel::mediagen {

enum class Part { Lead, Bass, Pad, Arp, Kick, Snare, HatClosed, HatOpen, Crash };

struct Note {
    double beat;   // start, in beats from the piece's start
    double length; // in beats
    double pitch;  // MIDI note (drums ignore it)
    double velocity;
    Part part;
};

enum class LeadVoice { Saw, Square, Bell };

struct Section {
    int bars;
    std::vector<int> chords; // scale degree (0-based) of each bar's chord, repeated over the section
    int drums;               // 0 none, 1 light, 2 full, 3 driving
    int bass;                // 0 none, 1 long, 2 eighths, 3 syncopated, 4 gallop
    bool lead, arp, pad;
    bool fill;               // drum fill into the next section
};

struct SongPlan {
    std::string name;    // file name
    std::string title;   // shown in the file's comments
    double bpm;
    int tonic;           // MIDI note of the key's tonic
    std::array<int, 7> scale;
    LeadVoice lead;
    bool fourOnFloor;    // kick on every beat in full drum sections
    double leadCutoff;   // brightness of the lead, Hz
    std::uint64_t seed;
    std::vector<Section> sections;
};

int totalBars(const SongPlan& plan);

// Composes melody, bass, chords, arpeggio and drums from the plan (fixed seed per piece).
std::vector<Note> compose(const SongPlan& plan);

// The seven pieces.
const std::vector<SongPlan>& songPlans();

// Renders the notes into a stereo buffer of the piece's length plus a tail for releases and
// echoes; the caller folds the tail back onto the start so the piece loops.
void render(const SongPlan& plan, const std::vector<Note>& notes, size_t tailSamples,
            std::vector<double>& left, std::vector<double>& right);

} // namespace trenzel::mediagen
