// Any bytes as the ranking service's list (the first two pick the mode and the stage of the
// request): the list is its lines' entries in order, each entry carries the request's mode and
// stage, a name without a comma and a file name without white space, and the entries written
// back in the list's line form read back the same.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "online/RankingList.h"

using namespace trenzel;

namespace {

bool same(const RecordSummary& a, const RecordSummary& b)
{
    return a.fileName == b.fileName && a.name == b.name && a.mode == b.mode && a.stage == b.stage &&
           a.option == b.option && a.avgFps == b.avgFps && a.time == b.time && a.score == b.score;
}

bool hasSpace(const std::string& s)
{
    for (char c : s)
        if (std::isspace(static_cast<unsigned char>(c)))
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const int mode = data[0] % 5, stage = data[1] % 6;
    const std::string body(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::vector<RecordSummary> entries = parseRankingList(body, mode, stage);

    std::vector<RecordSummary> byLine;
    for (std::size_t start = 0; start < body.size();) {
        std::size_t end = body.find('\n', start);
        if (end == std::string::npos)
            end = body.size();
        if (std::optional<RecordSummary> s = parseRankingLine(body.substr(start, end - start), mode, stage))
            byLine.push_back(*s);
        start = end + 1;
    }
    if (byLine.size() != entries.size())
        std::abort();

    std::string again;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const RecordSummary& e = entries[i];
        if (!same(e, byLine[i]) || e.mode != mode || e.stage != stage || e.name.empty() || e.name.size() > 63 ||
            e.name.find(',') != std::string::npos || e.fileName.empty() || e.fileName.size() > 255 ||
            hasSpace(e.fileName))
            std::abort();
        again += std::to_string(e.option) + ", " + std::to_string(e.score) + ", " + e.name + ", " +
                 std::to_string(e.avgFps) + ", " + std::to_string(e.time) + ", " + e.fileName + "\n";
    }
    const std::vector<RecordSummary> back = parseRankingList(again, mode, stage);
    if (back.size() != entries.size())
        std::abort();
    for (std::size_t i = 0; i < back.size(); ++i)
        if (!same(back[i], entries[i]))
            std::abort();
    return 0;
}
