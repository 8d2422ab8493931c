#pragma once
// Replay records as the game uses them: where they are kept, the replay loader of the game
// start and the start of a record's replay. The file format is RecordFile's; a finished game's
// record is written by world/GameRecord.h.

#include <cstdint>
#include <string>

namespace trenzel {

struct GameSettings;

// Where records are kept, relative to the working directory.
extern const char* const recordDirectory; // "record"

// "record/%d.dat" for the calendar time in seconds.
std::string recordPath(std::int64_t seconds);

// The game start's loader: reads settings.replayPath, fills mode, stage, option and seed from
// it, and makes an InputClientReplay of its participants the current input client. On failure
// raises std::runtime_error with recordOpenError or recordFormatError (RecordFile.h) and leaves
// the settings and the current client as they were.
void loadReplay(GameSettings& settings);

// Starts the replay of "record/" + fileName through the screens' game start, with default
// settings otherwise.
void playRecord(const std::string& fileName);

} // namespace trenzel
