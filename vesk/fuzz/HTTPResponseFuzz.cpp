// Any bytes as a web server's answer. The first byte picks a piece size; the answer fed in
// pieces of that size must come out exactly as when fed in one piece.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "vesk/HTTPResponseParser.h"
#include "vesk/bstream.h"

namespace {

struct Outcome {
    bool ok;
    bool hasStatus;
    int status;
    std::string body;
};

Outcome parse(const char* data, std::size_t size, std::size_t piece)
{
    vesk::HTTPResponseParser parser;
    vesk::bbuffer body;
    bool fed = true;
    for (std::size_t at = 0; at < size && fed; at += piece)
        fed = parser.feed(data + at, size - at < piece ? size - at : piece, body);
    const bool ok = fed && parser.finish(body);
    return {ok, parser.hasStatus(), parser.status(), std::string(body.vector().begin(), body.vector().end())};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t piece = 1 + data[0] % 16;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const Outcome whole = parse(bytes, size - 1, size);
    const Outcome pieces = parse(bytes, size - 1, piece);
    if (whole.ok != pieces.ok || whole.hasStatus != pieces.hasStatus || whole.status != pieces.status ||
        (whole.ok && whole.body != pieces.body))
        std::abort();
    if (whole.ok && (!whole.hasStatus || whole.status != 200))
        std::abort();
    // A body never holds more than what came after the header block.
    if (whole.body.size() >= size)
        std::abort();
    return 0;
}
