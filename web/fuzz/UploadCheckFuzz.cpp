// Any bytes as an uploaded record, once gzip-compressed and once as they are: the check takes
// only a whole record within every bound, whose bytes are the upload less at most the form's
// line end, and gives a reason for everything it refuses.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "web/Query.h"
#include "vesk/fuzz/FuzzFiles.h"
#include "web/RecordUpload.h"

using namespace trenzel;
using namespace trenzel::web;

namespace {

void check(const std::string& content)
{
    std::string why;
    const std::optional<CheckedRecord> checked = checkRecord(content, why);
    if (!checked) {
        if (why.empty())
            std::abort();
        return;
    }
    const std::string& bytes = checked->bytes;
    if (content.compare(0, bytes.size(), bytes) != 0 ||
        !(content.size() == bytes.size() || (content.size() == bytes.size() + 2 && content.substr(bytes.size()) == "\r\n")))
        std::abort();
    const Record& r = checked->record;
    if (r.participants.empty() || r.participants.size() > static_cast<std::size_t>(maxRecordParticipants) ||
        r.header.mode < 0 || r.header.mode > 4 || r.header.stage < 0 || r.header.stage > 5 ||
        !validName(r.participants[0].name))
        std::abort();
    for (const auto& p : r.participants)
        if (p.name.size() > static_cast<std::size_t>(recordNameBytes) || !p.stream ||
            p.stream->size() > static_cast<std::size_t>(maxRecordWords))
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    check(vesk::fuzz::gzipped(data, size));
    check(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
