// Any bytes as "flag", once gzip-compressed and once as they are: loading never fails, and a
// stream of bytes gives its first five little-endian fields, a field the stream breaks off in
// and every one after it 0. The file is a memory file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "config/ClearFlag.h"
#include "vesk/fuzz/FuzzFiles.h"

using namespace trenzel;

namespace {

// What a flag file holding these bytes once uncompressed must load as.
void expectFields(const ClearFlag& flag, const std::uint8_t* data, std::size_t size)
{
    for (int m = 0; m < ClearFlag::modeCount; ++m) {
        std::uint32_t v = 0;
        if (size >= static_cast<std::size_t>(4 * (m + 1)))
            for (int b = 0; b < 4; ++b)
                v |= static_cast<std::uint32_t>(data[4 * m + b]) << (8 * b);
        if (flag.get(m) != static_cast<std::int32_t>(v))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static vesk::fuzz::MemoryFile file;
    ClearFlag flag(file.path());
    file.assign(vesk::fuzz::gzipped(data, size));
    flag.load();
    expectFields(flag, data, size);

    // As they are: zlib reads bytes without the gzip magic as plain data.
    file.assign(data, size);
    ClearFlag raw(file.path());
    raw.get(0) = 7;
    raw.load();
    if (size < 2 || data[0] != 0x1f || data[1] != 0x8b)
        expectFields(raw, data, size);
    for (int m = 0; m < ClearFlag::modeCount; ++m)
        (void)raw.get(m);
    return 0;
}
