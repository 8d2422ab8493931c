#pragma once
// A record played to its end the way its game was played, for those who must trust it (the web
// service's ranking): through the game's replay loader, in the record's mode, stage, seed and
// words, with the runner's hooks and no window, GL or audio.

#include <cstdint>
#include <string>

namespace trenzel::headless {

struct ReplayOutcome {
    // The frames played: the record's length, or the game's end and its fade, whichever is first.
    long frames = 0;
    // The frame in which the game itself ended (game over, a single stage cleared, the ending);
    // -1 when the record's words ran out first.
    long endFrame = -1;
    // The score when the replay stopped, truncated as a record's header stores it.
    std::int32_t score = 0;
};

// The updates of the fade back to the title in which a live game goes on stepping (and
// recording) after it has ended.
constexpr long titleFadeSteps = 60;

// Plays the record at path: each step as the runner does, until the game has ended and stepped
// through its fade, or until the record's words are used up (a replay would then end itself,
// which is no end of the game). Uses the process-wide game state (current game, services, the
// message server): one call at a time per process. Raises std::runtime_error as the replay
// loader does for a record it cannot read.
ReplayOutcome replayToEnd(const std::string& path);

} // namespace trenzel::headless
