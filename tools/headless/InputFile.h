#pragma once
// The headless runner's input file: the settings and every participant's input words, until
// replay records exist. A text file of lines; '#' starts a comment that runs to the end of the
// line, blank lines are ignored, fields are separated by blanks:
//
//   seed 4242        the game's seed (default 1)
//   mode 1           difficulty 0 "light" to 4 "future" (default 1)
//   stage 0          0 for all stages from stage 1, or 1 to 5 alone (default 0)
//   player alice     starts the next participant (player index 0, 1, ... in file order)
//   0x0018 30        a word of that participant, decimal or 0x hex, 0 to 0x3FF, and the number
//                    of steps it lasts (default 1); words follow each other step by step
//
// Settings lines come before the first player. Without any player there is one, "player", with
// no words. A participant whose words run out reads 0 (neutral input); the game ends at the
// first participant's last word, as a replay does.

#include <string>
#include <vector>

#include "input/InputClientReplay.h"
#include "input/GameSettings.h"

namespace trenzel::headless {

struct InputFile {
    GameSettings settings;
    std::vector<InputClientReplay::Participant> participants;
};

// Raises std::runtime_error "InputFile::load(): <path>: line <n>: <reason>" (or "...: cannot
// open") for a file it cannot use.
InputFile loadInputFile(const std::string& path);
// The same from text already read; name stands for the path in errors.
InputFile parseInputFile(const std::string& text, const std::string& name);
// The file without players: one participant with no words.
InputFile defaultInputFile();

} // namespace trenzel::headless
