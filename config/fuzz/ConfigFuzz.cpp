// Any bytes as "config": loading never fails, and what a load writes back loads and writes
// back unchanged. The file lives on tmpfs: on disk, the writes kept this below a thousand runs
// a second.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "config/Config.h"
#include "vesk/fuzz/FuzzFiles.h"

namespace {

std::string readBack(const std::string& path)
{
    std::string bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char block[4096];
        for (std::size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;)
            bytes.append(block, n);
        std::fclose(f);
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = vesk::fuzz::scratchDirectory() + "/config";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    trenzel::Config first(path);
    first.load();
    if (first.thread() < 1 || first.thread() > 8 || first.scoreName().size() > 12 ||
        first.scoreName().find(',') != std::string::npos)
        std::abort();
    first.save();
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
