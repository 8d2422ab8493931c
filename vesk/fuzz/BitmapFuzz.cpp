// Any bytes as a PNG file: the reader answers true or false and never crashes; a true answer
// leaves a bitmap of the header's size.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "vesk/Bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (file == nullptr)
        return 0;
    vesk::Bitmap bitmap;
    if (bitmap.readPNG(file)) {
        if (bitmap.size() != static_cast<std::size_t>(bitmap.width()) * bitmap.height())
            std::abort();
    } else if (!bitmap.empty()) {
        std::abort();
    }
    std::fclose(file);
    return 0;
}
