// Any bytes as "config": loading never fails, and what a load writes back loads and writes
// back unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "config/Config.h"

namespace {

namespace fs = std::filesystem;

const std::string& configPath()
{
    // The initialiser runs once per process, so one temporary directory serves all inputs and each
    // run overwrites the same file.
    static const std::string path = [] {
        std::string pattern = (fs::temp_directory_path() / "trenzel-configfuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        return pattern + "/config";
    }();
    return path;
}

std::string readBack(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = configPath();
    {
        // The inner block closes the stream, so the bytes are on disk before the load below reads
        // them.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    trenzel::Config first(path);
    first.load();
    // Whatever the input, a load must leave 1 to 8 threads and a name of at most 12 bytes without
    // a comma; aborting is how the fuzzer learns of a failure.
    if (first.thread() < 1 || first.thread() > 8 || first.scoreName().size() > 12 ||
        first.scoreName().find(',') != std::string::npos)
        std::abort();
    first.save();
    // Taken before the second save overwrites the same path. The raw input is never compared, only
    // the two saves.
    const std::string saved = readBack(path);

    trenzel::Config second(path);
    second.load();
    second.save();
    if (readBack(path) != saved) {
        std::fprintf(stderr, "save not stable:\n%s\n----\n%s\n", saved.c_str(), readBack(path).c_str());
        std::abort();
    }
    return 0;
}
