#include "config/ClearFlag.h"

#include <stdexcept>

#include <zlib.h>

#include "vesk/GzipFile.h"

namespace trenzel {

namespace {

// THE FILE IS FIVE LITTLE-ENDIAN INT32, MODE 0 FIRST, GZIP-COMPRESSED: 20 BYTES UNCOMPRESSED.
constexpr int fieldSize = 4;
constexpr int payloadSize = ClearFlag::modeCount * fieldSize;

} // namespace

ClearFlag::ClearFlag(std::string path) : path_(std::move(path)) {}

std::int32_t& ClearFlag::get(int mode)
{
    if (mode < 0 || mode >= modeCount)
        throw std::runtime_error("ClearFlag::get()");
    return values_[static_cast<std::size_t>(mode)];
}

std::int32_t ClearFlag::get(int mode) const
{
    return const_cast<ClearFlag*>(this)->get(mode);
}

void ClearFlag::save()
{
    unsigned char bytes[payloadSize];
    for (int m = 0; m < modeCount; ++m) {
        auto v = static_cast<std::uint32_t>(values_[static_cast<std::size_t>(m)]);
        for (int b = 0; b < fieldSize; ++b)
            bytes[m * fieldSize + b] = static_cast<unsigned char>(v >> (8 * b));
    }
    // Written whole or not at all: a kill at the wrong moment must not lose every cleared stage.
    vesk::ReplacingFile out(path_);
    if (!out.isOpen())
        return;
    gzFile file = vesk::openGzip(out);
    if (file)
        gzwrite(file, bytes, payloadSize);
    vesk::commitGzip(out, file);
}

void ClearFlag::load()
{
    gzFile file = gzopen(path_.c_str(), "rb");
    if (!file)
        return;
    // Read field by field so that a stream that breaks off still yields the fields before
    // the break.
    values_.fill(0);
    for (int m = 0; m < modeCount; ++m) {
        unsigned char bytes[fieldSize];
        if (gzread(file, bytes, fieldSize) != fieldSize)
            break;
        std::uint32_t v = 0;
        for (int b = 0; b < fieldSize; ++b)
            v |= static_cast<std::uint32_t>(bytes[b]) << (8 * b);
        values_[static_cast<std::size_t>(m)] = static_cast<std::int32_t>(v);
    }
    gzclose(file);
}

} // namespace trenzel
