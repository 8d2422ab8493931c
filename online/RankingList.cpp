/*
 * Builds the request paths for the ranking service and turns its text answer into record
 * summaries. A list body is cut at newlines and each line is scanned on its own, so a malformed
 * line is skipped without losing its neighbours. Mode and stage are not in the answer; they are
 * copied in from the request.
 */
#include "online/RankingList.h"

#include <cstdio>

namespace trenzel {

const char* const rankingServicePath = "/trenzel/r/record/";

namespace {

std::string encodeQueryValue(const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // Plain char may be signed; a byte from 0x80 up would then give a negative index into hex.
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' || b == '.' ||
            b == '_' || b == '~') {
            out.push_back(c);
        } else {
            // High half first: a space, 0x20, becomes "%20".
            out.push_back('%');
            out.push_back(hex[b >> 4]);
            out.push_back(hex[b & 15]);
        }
    }
    return out;
}

} // namespace

std::optional<RecordSummary> parseRankingLine(const std::string& line, int mode, int stage)
{
    // Fields longer than a name or a file name can be make the line not match.
    int option = 0, score = 0, avgFps = 0, frames = 0;
    char name[64] = {}, file[256] = {};
    // The widths leave room for the terminating zero. An empty name stops the scan, and a carriage
    // return after the file name is left out.
    if (std::sscanf(line.c_str(), "%d, %d, %63[^,], %d, %d, %255s", &option, &score, name, &avgFps, &frames, file) !=
        6)
        return std::nullopt;
    RecordSummary s;
    s.fileName = file;
    s.name = name;
    s.mode = mode;
    s.stage = stage;
    s.option = option;
    s.avgFps = avgFps;
    s.time = frames;
    s.score = score;
    return s;
}

std::vector<RecordSummary> parseRankingList(const std::string& body, int mode, int stage)
{
    std::vector<RecordSummary> out;
    std::size_t start = 0;
    while (start < body.size()) {
        // The last line may lack its newline. Empty lines convert nothing and are dropped.
        std::size_t end = body.find('\n', start);
        if (end == std::string::npos)
            end = body.size();
        if (std::optional<RecordSummary> s = parseRankingLine(body.substr(start, end - start), mode, stage))
            out.push_back(*s);
        start = end + 1;
    }
    return out;
}

std::string rankingListPath(int mode, int stage)
{
    char path[128];
    std::snprintf(path, sizeof path, "%s?cmd=list&version=%d&mode=%d&stage=%d", rankingServicePath, recordVersion,
                  mode, stage);
    return path;
}

std::string rankingGetPath(int mode, int stage, const std::string& fileName)
{
    char path[128];
    std::snprintf(path, sizeof path, "%s?cmd=get&version=%d&mode=%d&stage=%d&file=", rankingServicePath,
                  recordVersion, mode, stage);
    // Appended outside the fixed buffer, so a long file name isn't cut.
    return path + encodeQueryValue(fileName);
}

} // namespace trenzel
