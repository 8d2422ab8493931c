#pragma once
// The text lines of network play. Everything on the wire is 8-bit text in lines ending with a
// single line feed: blocks of a header line "trenzel <version>", zero or more message lines and
// one empty line.
//
// KEEP THE LINE FORMATS AND THE VERSION: peers of another version or another format refuse or
// misread each other, and a misread "input" line desynchronises the game.

#include <string>
#include <vector>

#include "input/InputMessage.h"

namespace trenzel {

constexpr int protocolVersion = 109;

// Every this many frames each machine of a network game sends a "state" line: the frame and its
// state hash, for the others to compare with theirs. Peers of the same version without it
// ignore the line (it matches none of their forms) and play on.
constexpr int stateLineInterval = 60;

// The line of a message, without its line feed. A text ends before its first line feed, so that
// a line is always one line. Kinds outside 1 to 14 give an empty string.
std::string formatLine(const InputMessage& message);

// A line into a message (kinds tried in the order input, clientstatus, text, pause, resume,
// start, end, close, accept, reject, entry, query, response, state; the first whose keyword
// matches and whose first field converts wins). Fields that do not convert are 0 or the empty text; a text
// ends at its first single quote and after 63 bytes (31 for the name of "clientstatus"). The
// line is read as a C string: it ends at a zero byte. A "state" line is a message only with all
// its fields. False when the line is no message.
bool parseLine(const std::string& line, InputMessage& message);

// "trenzel <version>"; false when no number follows the keyword.
bool parseHeader(const std::string& line, int& version);

// Header line, one line per message, empty line, each with its line feed.
std::string formatBlock(const std::vector<InputMessage>& messages, int version = protocolVersion);

} // namespace trenzel
