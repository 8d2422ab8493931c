#include "input/InputStream.h"

#include <algorithm>

namespace trenzel {

namespace {

// Words are read in pieces of this many, so that memory follows what the file really holds.
constexpr std::size_t chunkWords = 16384;
// Bytes are written in pieces smaller than zlib's buffer (8 KiB), which copies them. zlib
// compresses a larger piece straight from the caller's memory, and when a write to the file
// fails part-way it keeps pointing there: gzclose would then read our buffer after it is freed.
constexpr std::size_t writePieceBytes = 4096;

bool readInt32(gzFile file, std::int32_t& value)
{
    unsigned char b[4];
    if (gzread(file, b, sizeof b) != static_cast<int>(sizeof b))
        return false;
    // Bytes are widened to unsigned 32 bits before the shift, so a high byte of 0x80 or more is
    // not shifted into an int's sign bit. Bytes 1, 2, 0, 0 give 513.
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) |
                                      static_cast<std::uint32_t>(b[1]) << 8 |
                                      static_cast<std::uint32_t>(b[2]) << 16 |
                                      static_cast<std::uint32_t>(b[3]) << 24);
    return true;
}

void writeInt32(gzFile file, std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16),
                                static_cast<unsigned char>(v >> 24)};
    gzwrite(file, b, sizeof b);
}

} // namespace

void InputStream::next()
{
    if (position_ >= words_.size())
        words_.push_back(0);
    advance(words_[position_]);
    ++position_;
}

void InputStream::load(gzFile file)
{
    words_.clear();
    std::int32_t count = 0;
    if (!readInt32(file, count) || count <= 0)
        return;
    std::vector<unsigned char> bytes;
    std::size_t left = static_cast<std::size_t>(count);
    while (left > 0) {
        const std::size_t n = std::min(left, chunkWords);
        bytes.resize(n * 2);
        const int got = gzread(file, bytes.data(), static_cast<unsigned>(bytes.size()));
        const std::size_t whole = got > 0 ? static_cast<std::size_t>(got) / 2 : 0;
        appendLittleEndian(bytes.data(), whole);
        if (whole < n)
            return;
        left -= n;
    }
}

void InputStream::appendLittleEndian(const unsigned char* bytes, std::size_t count)
{
    const std::size_t at = words_.size();
    words_.resize(at + count);
    for (std::size_t i = 0; i < count; ++i)
        words_[at + i] = static_cast<std::uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
}

void InputStream::save(gzFile file)
{
    writeInt32(file, static_cast<std::int32_t>(words_.size()));
    std::vector<unsigned char> bytes(words_.size() * 2);
    for (std::size_t i = 0; i < words_.size(); ++i) {
        bytes[2 * i] = static_cast<unsigned char>(words_[i]);
        bytes[2 * i + 1] = static_cast<unsigned char>(words_[i] >> 8);
    }
    for (std::size_t at = 0; at < bytes.size(); at += writePieceBytes)
        gzwrite(file, bytes.data() + at, static_cast<unsigned>(std::min(writePieceBytes, bytes.size() - at)));
}

} // namespace trenzel
