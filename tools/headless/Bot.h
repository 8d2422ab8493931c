#pragma once
// A scripted pilot for the headless runner's live play (`--bot`): each step it reads the game as
// it stands (never changing it) and presses what a cautious player would. It keeps to the left of
// the screen in line with its target, sidesteps what comes at it, fires its laser all the time
// and now and then locks on and lets a volley go, and blasts blocks and debris lying between it
// and an enemy. Its words are the participant's words of a live game, so the record it leaves
// replays like any other; it exists to play whole stages in tests and level design runs.

#include <cstdint>
#include <map>

#include "vesk/vector4.h"

namespace trenzel {
class Game;
} // namespace trenzel

namespace trenzel::headless {

class Bot {
public:
    // The word of the next step for the participant's ship (0 while it has none).
    std::uint16_t word(Game& game, int participant);

private:
    // Where each object stood in the last step, for its velocity.
    std::map<unsigned, vesk::vector4> last_;
    int steps_ = 0;
};

} // namespace trenzel::headless
