#pragma once
// The replay record file: settings, a summary for the record list and every participant's input
// words, as a gzip stream (zlib's gz functions, default compression) of little-endian fields.
// Records are downloaded from the ranking too, so reading trusts nothing in the file: every
// count is bounded and a damaged file is answered with an error, never a crash.
//
// THE LAYOUT BELOW IS FIXED: every record ever written and the ranking server depend on it.
//
//   int32 version            104
//   int32 mode, stage, option
//   int32 score              the game's score truncated towards zero
//   int32 seed
//   int32 avgFps
//   int32 participantCount   then per participant, in ascending player index:
//     int32 nameLength       0 to 31
//     nameLength bytes       the name, no terminator
//     int32 wordCount        then wordCount uint16 words (the serialised InputStream)
//
// A participant's player index is its position in the file.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "input/InputClientReplay.h"

namespace trenzel {

class IInput;

constexpr std::int32_t recordVersion = 104;
constexpr int recordNameBytes = 31;
constexpr int maxRecordParticipants = 4;
// Eight hours of play at 60 steps per second. A longer stream is a damaged (or hostile) file: a
// few kilobytes of gzip could otherwise ask for gigabytes of words.
constexpr std::int32_t maxRecordWords = 60 * 60 * 60 * 8;

// The two texts the game start shows when a replay cannot be played.
extern const char* const recordOpenError;   // "リプレイデータを開けませんでした。"
extern const char* const recordFormatError; // "不正な形式のリプレイデータです。"

struct RecordHeader {
    std::int32_t mode = 1;
    std::int32_t stage = 0;
    std::int32_t option = 1;
    std::int32_t score = 0;
    std::int32_t seed = 0;
    std::int32_t avgFps = 0;
};

// The header's score of a game whose score is `score`: truncated towards zero, and kept within
// int32 (a score beyond it, or not a number, must not make the cast undefined).
std::int32_t recordScore(float score);

// What a record holds.
struct Record {
    RecordHeader header;
    // Player indexes 0, 1, ... in this order.
    std::vector<InputClientReplay::Participant> participants;
    // What a damaged file lacks ("participant 0 has 120 of its 600 words", a gzip stream cut
    // short); "" for a whole one. A damaged record still plays, with zero words for what is
    // missing.
    std::string damage;
};

// One participant as the writer takes it: the game's player records hold their words behind
// IInput, which saves itself in the serialised form.
struct RecordedPlayer {
    std::string name;
    IInput* input = nullptr;
};

// Writes the file, replacing one of that name whole: a failure or a kill at any moment leaves the
// old file as it was. False when it could not be written completely (cannot be created, a write
// or the gzip stream's end failed, a full disk). Names longer than 31 bytes are cut to 31 (they
// never arise in this program).
bool writeRecordFile(const std::string& path, const RecordHeader& header, const std::vector<RecordedPlayer>& players);

// Reads a whole record. Raises std::runtime_error recordOpenError when the file cannot be opened
// and recordFormatError when it is not a gzip stream, has another version, ends inside the
// header, or holds a value no record can hold (mode outside 0–4, stage outside 0–5, more than 4
// participants, a name length outside 0–31, a word count outside 0–maxRecordWords). A file that
// ends after the header yields what it holds: the words a participant's count announces but the
// file lacks are zero words, later participants have no name and no words; `damage` then says so.
Record readRecordFile(const std::string& path);

// One line of the record list.
struct RecordSummary {
    // The file's name inside its directory.
    std::string fileName;
    // The first participant's name.
    std::string name;
    int mode = 0;
    int stage = 0;
    int option = 0;
    int avgFps = 0;
    int participantCount = 0;
    // The first participant's word count: the game's length in frames at 60 per second.
    int time = 0;
    int score = 0;
};

// The summary of "directory/fileName", or none for a file that readRecordFile would refuse for
// its header or its first participant (unopenable, not gzip, short, another version, values out
// of range).
std::optional<RecordSummary> readRecordSummary(const std::string& directory, const std::string& fileName);
// The summaries of every plain file in the directory that has one, in the order the directory
// lists them; hidden names (a leading '.': files being written) are left out. A missing directory gives none.
std::vector<RecordSummary> listRecords(const std::string& directory);

// Display names: modes "light" … "future" (0–4), stages "all", "1" … "5", "ex" (0–6); "?"
// outside them.
const char* recordModeName(int mode);
const char* recordStageName(int stage);
// "%s %s %s %d": name, mode, stage, score.
std::string recordItemText(const RecordSummary& summary);
// "name: %s\nmode: %s\nstage: %s\nscore: %d\ntime: %dm%02ds\navg fps:%d".
std::string recordToolTip(const RecordSummary& summary);

} // namespace trenzel
