// Any bytes as the uncompressed content of a stored stream: loading never fails, never holds
// more words than the bytes carry, and what it loaded saves and loads back the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <unistd.h>
#include <zlib.h>

#include "input/InputStream.h"
#include "vesk/fuzz/FuzzFiles.h"

namespace {

void load(trenzel::InputStream& s, const std::string& path)
{
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f)
        std::abort();
    s.load(f);
    gzclose(f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // On tmpfs: on disk, the file writes held this to a few thousand runs a second.
    static const std::string in = vesk::fuzz::scratchDirectory() + "/in.gz";
    static const std::string out = vesk::fuzz::scratchDirectory() + "/out.gz";
    gzFile f = gzopen(in.c_str(), "wb1");
    if (!f)
        std::abort();
    if (size > 0)
        gzwrite(f, data, static_cast<unsigned>(size));
    gzclose(f);

    trenzel::InputStream first;
    load(first, in);
    if (first.size() * 2 > (size >= 4 ? size - 4 : 0) || first.getPosition() != 0)
        std::abort();

    f = gzopen(out.c_str(), "wb1");
    first.save(f);
    gzclose(f);
    trenzel::InputStream second;
    load(second, out);
    if (second.getWords() != first.getWords())
        std::abort();
    return 0;
}
