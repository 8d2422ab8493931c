#pragma once
// What starts a game. A replay record stores the same values, so a game is a function of these,
// the seed included, and every participant's input words.

#include <cstdint>
#include <string>

namespace trenzel {

struct GameSettings {
    // The seed is the calendar time in seconds; every other field takes its default.
    GameSettings();

    // Record file to play; empty for a live game.
    std::string replayPath;
    // 0 "light", 1 "normal", 2 "heavy", 3 "excess", 4 "future".
    std::int32_t mode = 1;
    // 0 plays all stages in a row from stage 1; 1 to 5 plays that stage alone.
    std::int32_t stage = 0;
    // Carried unchanged into the replay record.
    std::int32_t option = 1;
    std::int32_t seed;
    // Lockstep delay of network games, in steps.
    std::int32_t delay = 7;
};

} // namespace trenzel
