#pragma once
// Replay records as the game uses them: the record of every finished live game, the replay
// loader of the game start and the start of a record's replay. The file format is RecordFile's.

#include <cstdint>
#include <string>

namespace trenzel {

class Game;
struct GameSettings;

// Where records are kept, relative to the working directory.
extern const char* const recordDirectory; // "record"

// "record/%d.dat" for the calendar time in seconds.
std::string recordPath(std::int64_t seconds);

// The record of a finished live game, to "record/%d.dat" with the current calendar time (a
// record written in the same second replaces the other). The directory is created when it is
// missing. Nothing happens while the current input client plays a record (replays are never
// recorded again) or when the file cannot be created; nothing is reported.
void writeRecord(Game& game);
// The same to the given path; false when nothing was written.
bool writeRecordTo(Game& game, const std::string& path);

// The game start's loader: reads settings.replayPath, fills mode, stage, option and seed from
// it, and makes an InputClientReplay of its participants the current input client. On failure
// raises std::runtime_error with recordOpenError or recordFormatError (RecordFile.h) and leaves
// the settings and the current client as they were.
void loadReplay(GameSettings& settings);

// Starts the replay of "record/" + fileName through the screens' game start, with default
// settings otherwise.
void playRecord(const std::string& fileName);

} // namespace trenzel
