// Any bytes as the uncompressed content of a stored stream: loading never fails, never holds
// more words than the bytes carry, and what it loaded saves and loads back the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>
#include <zlib.h>

#include "input/InputStream.h"

namespace {

namespace fs = std::filesystem;

const std::string& dir()
{
    static const std::string path = [] {
        std::string pattern = (fs::temp_directory_path() / "trenzel-streamfuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        return pattern;
    }();
    return path;
}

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
    const std::string in = dir() + "/in.gz";
    const std::string out = dir() + "/out.gz";
    gzFile f = gzopen(in.c_str(), "wb");
    if (!f)
        std::abort();
    if (size > 0)
        gzwrite(f, data, static_cast<unsigned>(size));
    gzclose(f);

    trenzel::InputStream first;
    load(first, in);
    if (first.size() * 2 > (size >= 4 ? size - 4 : 0) || first.getPosition() != 0)
        std::abort();

    f = gzopen(out.c_str(), "wb");
    first.save(f);
    gzclose(f);
    trenzel::InputStream second;
    load(second, out);
    if (second.getWords() != first.getWords())
        std::abort();
    return 0;
}
