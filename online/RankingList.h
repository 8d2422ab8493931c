#pragma once
// The ranking service's answers as the record dialog reads them, and the requests it sends.
//
//   list line   "%d, %d, %[^,], %d, %d, %s"   option, score, name, fps, frames, file name
//
// A line yields an entry only if all six fields convert. The name ends at its comma (a
// player's name never holds one) and may hold spaces; the file name ends at its first space.

#include <optional>
#include <string>
#include <vector>

#include "input/RecordFile.h"

namespace trenzel {

extern const char* const rankingServicePath; // "/trenzel/r/record/"

// One line; mode and stage are those of the request.
std::optional<RecordSummary> parseRankingLine(const std::string& line, int mode, int stage);
// Every line of the body that yields an entry, in order.
std::vector<RecordSummary> parseRankingList(const std::string& body, int mode, int stage);

// "%s?cmd=list&version=%d&mode=%d&stage=%d" on the service path.
std::string rankingListPath(int mode, int stage);
// "%s?cmd=get&version=%d&mode=%d&stage=%d&file=%s", the file name percent-encoded (every byte
// but A-Z a-z 0-9 - . _ ~ as "%XX").
std::string rankingGetPath(int mode, int stage, const std::string& fileName);

} // namespace trenzel
