#pragma once
// The record of a finished live game (the format is input/RecordFile.h).

#include <string>

namespace trenzel {

class Game;

// To "record/%d.dat" with the current calendar time (a record written in the same second
// replaces the other). The directory is created when it is missing. Nothing happens while the
// current input client plays a record (replays are never recorded again) or when the file
// cannot be created; nothing is reported.
void writeRecord(Game& game);
// The same to the given path; false when nothing was written.
bool writeRecordTo(Game& game, const std::string& path);

} // namespace trenzel
