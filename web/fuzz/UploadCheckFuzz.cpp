// Any bytes as an uploaded record, once gzip-compressed and once as they are: the check takes
// only a whole record within every bound, whose bytes are the upload less at most the form's
// line end, and gives a reason for everything it refuses.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include <zlib.h>

#include "web/Query.h"
#include "web/RecordUpload.h"

using namespace trenzel;
using namespace trenzel::web;

namespace {

std::string gzipped(const std::uint8_t* data, std::size_t size)
{
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        std::abort();
    std::string out(deflateBound(&z, static_cast<uLong>(size)) + 32, '\0');
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(size);
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END)
        std::abort();
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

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
    check(gzipped(data, size));
    check(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
