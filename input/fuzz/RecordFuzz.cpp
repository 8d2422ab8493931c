// Any bytes as a record file, once gzip-compressed and once as they are (records are downloaded
// from the ranking): reading either loads within the record's bounds or raises one of the two
// texts, the summary agrees with the loader on the header, and what loaded writes and reads back
// the same. The input is read from a memory file and written back on tmpfs.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

#include "input/RecordFile.h"
#include "vesk/fuzz/FuzzFiles.h"

namespace {

using namespace trenzel;

void check(const vesk::fuzz::MemoryFile& file)
{
    const std::optional<RecordSummary> summary = readRecordSummary(file.directory(), file.name());
    Record record;
    try {
        record = readRecordFile(file.path());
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

    // The round trip for records of up to a few of the reader's 16384-word pieces: a short
    // input may declare over a million words (that the reader fills with zero words), and
    // writing and reading those back took most of the time and tells nothing more.
    std::size_t words = 0;
    for (const auto& p : record.participants)
        words += p.stream->size();
    if (words > 50000)
        return;
    std::vector<RecordedPlayer> players;
    for (const auto& p : record.participants)
        players.push_back({p.name, p.stream.get()});
    static const std::string again = vesk::fuzz::scratchDirectory() + "/again.dat";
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
    static vesk::fuzz::MemoryFile file;
    file.assign(vesk::fuzz::gzipped(data, size));
    check(file);
    file.assign(data, size);
    check(file);
    return 0;
}
