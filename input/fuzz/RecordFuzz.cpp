// Any bytes as a record file, once gzip-compressed and once as they are (records are downloaded
// from the ranking): reading either loads within the record's bounds or raises one of the two
// texts, the summary agrees with the loader on the header, and what loaded writes and reads back
// the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include <unistd.h>
#include <zlib.h>

#include "input/RecordFile.h"

namespace {

namespace fs = std::filesystem;

using namespace trenzel;

const std::string& dir()
{
    static const std::string path = [] {
        std::string pattern = (fs::temp_directory_path() / "trenzel-recordfuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        return pattern;
    }();
    return path;
}

void check(const std::string& fileName)
{
    const std::string path = dir() + "/" + fileName;
    const std::optional<RecordSummary> summary = readRecordSummary(dir(), fileName);
    Record record;
    try {
        record = readRecordFile(path);
    } catch (const std::runtime_error& e) {
        if (std::strcmp(e.what(), recordFormatError) != 0 && std::strcmp(e.what(), recordOpenError) != 0)
            std::abort();
        return;
    }
    const RecordHeader& h = record.header;
    if (h.mode < 0 || h.mode > 4 || h.stage < 0 || h.stage > 5 ||
        record.participants.size() > static_cast<std::size_t>(maxRecordParticipants))
        std::abort();
    for (const auto& p : record.participants)
        if (p.name.size() > static_cast<std::size_t>(recordNameBytes) || !p.stream ||
            p.stream->size() > static_cast<std::size_t>(maxRecordWords))
            std::abort();
    // A file the loader takes has a summary with the same header (the summary may still refuse
    // one whose later participants are bad: it reads only the first).
    if (summary && (summary->mode != h.mode || summary->stage != h.stage || summary->score != h.score ||
                    summary->participantCount != static_cast<int>(record.participants.size())))
        std::abort();

    std::vector<RecordedPlayer> players;
    for (const auto& p : record.participants)
        players.push_back({p.name, p.stream.get()});
    const std::string again = dir() + "/again.dat";
    if (!writeRecordFile(again, h, players))
        std::abort();
    const Record back = readRecordFile(again);
    if (back.participants.size() != record.participants.size() || back.header.seed != h.seed ||
        back.header.avgFps != h.avgFps || back.header.option != h.option)
        std::abort();
    for (std::size_t i = 0; i < back.participants.size(); ++i)
        if (back.participants[i].name != record.participants[i].name ||
            back.participants[i].stream->getWords() != record.participants[i].stream->getWords())
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    gzFile f = gzopen((dir() + "/in.dat").c_str(), "wb");
    if (!f)
        std::abort();
    if (size > 0)
        gzwrite(f, data, static_cast<unsigned>(size));
    gzclose(f);
    check("in.dat");

    FILE* raw = std::fopen((dir() + "/raw.dat").c_str(), "wb");
    if (!raw)
        std::abort();
    if (size > 0)
        std::fwrite(data, 1, size, raw);
    std::fclose(raw);
    check("raw.dat");
    return 0;
}
