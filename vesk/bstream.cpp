/*
 * Implements the stream interface twice: over a standard stream, and over a byte vector in memory.
 * The first forwards each call and narrows positions to 32 bits, with -1 for what does not fit;
 * errors stay in the standard stream's own state. The second lets seeks set any position and
 * checks it only when bytes are read or written.
 */
#include "vesk/bstream.h"

#include <cstring>
#include <istream>
#include <limits>

namespace vesk {

namespace {

constexpr std::int64_t kMaxPos = std::numeric_limits<std::int32_t>::max();

// Positions move without checks; wrap instead of overflowing.
std::int32_t addWrapped(std::int32_t a, std::int32_t b)
{
    // Unsigned addition is defined to wrap: 2147483647 + 1 becomes -2147483648, a negative
    // position that bbuffer's read and write then refuse.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t toPos(std::streamoff p)
{
    return (p < 0 || p > kMaxPos) ? -1 : static_cast<std::int32_t>(p);
}

} // namespace

void bstream::writeBytes(const void* data, std::int32_t size) { write(data, size); }

bool bstream::readBytes(void* data, std::int32_t size) { return read(data, size); }

// ---- biostream

biostream::biostream(std::iostream& stream) : stream_(&stream) {}

void biostream::write(const void* data, std::int32_t size)
{
    if (size > 0)
        stream_->write(static_cast<const char*>(data), size);
}

bool biostream::read(void* data, std::int32_t size)
{
    if (size > 0)
        stream_->read(static_cast<char*>(data), size);
    return true;
}

std::int32_t biostream::tellp()
{
    if (stream_->fail())
        return -1;
    return toPos(static_cast<std::streamoff>(stream_->tellp()));
}

void biostream::seekp(std::int32_t pos) { stream_->seekp(pos); }

void biostream::skipp(std::int32_t delta) { stream_->seekp(delta, std::ios::cur); }

std::int32_t biostream::tellg()
{
    if (stream_->fail())
        return -1;
    return toPos(static_cast<std::streamoff>(stream_->tellg()));
}

void biostream::seekg(std::int32_t pos) { stream_->seekg(pos); }

void biostream::skipg(std::int32_t delta) { stream_->seekg(delta, std::ios::cur); }

std::int32_t biostream::size()
{
    // The length is found by moving the read position to the end and back. On a failed stream the
    // seeks do nothing and tellg() gives -1, which toPos passes on.
    const std::streampos here = stream_->tellg();
    stream_->seekg(0, std::ios::end);
    const std::streamoff end = stream_->tellg();
    stream_->seekg(here);
    return toPos(end);
}

bool biostream::eof() { return stream_->eof(); }

bool biostream::fail() { return stream_->fail(); }

// ---- bbuffer

bbuffer::bbuffer() { bytes_.reserve(128); }

void bbuffer::write(const void* data, std::int32_t size)
{
    if (size < 0 || writePos_ < 0)
        return;
    // Summed in 64 bits so the limit test cannot overflow. A write that would end past the limit
    // is dropped whole, with bytes and position unchanged.
    const std::int64_t end = static_cast<std::int64_t>(writePos_) + size;
    if (end > kMaxPos)
        return;
    // Grows but never shrinks, so overwriting in the middle keeps the tail. With 4 bytes held and
    // the position at 10, writing 2 bytes makes 12, with bytes 4 to 9 zero.
    if (static_cast<std::int64_t>(bytes_.size()) < end)
        bytes_.resize(static_cast<std::size_t>(end));
    if (size > 0)
        std::memcpy(bytes_.data() + writePos_, data, static_cast<std::size_t>(size));
    writePos_ = static_cast<std::int32_t>(end);
}

bool bbuffer::read(void* data, std::int32_t size)
{
    const std::int64_t length = static_cast<std::int64_t>(bytes_.size());
    // All or nothing: with 10 bytes and the position at 8, a read of 4 copies nothing and moves to
    // 10, so eof() then holds.
    if (size < 0 || readPos_ < 0 || static_cast<std::int64_t>(readPos_) + size > length) {
        readPos_ = static_cast<std::int32_t>(length);
        return false;
    }
    if (size > 0)
        std::memcpy(data, bytes_.data() + readPos_, static_cast<std::size_t>(size));
    readPos_ += size;
    return true;
}

std::int32_t bbuffer::tellp() { return writePos_; }

void bbuffer::seekp(std::int32_t pos) { writePos_ = pos; }

void bbuffer::skipp(std::int32_t delta) { writePos_ = addWrapped(writePos_, delta); }

std::int32_t bbuffer::tellg() { return readPos_; }

void bbuffer::seekg(std::int32_t pos) { readPos_ = pos; }

void bbuffer::skipg(std::int32_t delta) { readPos_ = addWrapped(readPos_, delta); }

std::int32_t bbuffer::size() { return static_cast<std::int32_t>(bytes_.size()); }

bool bbuffer::eof() { return static_cast<std::int64_t>(readPos_) >= static_cast<std::int64_t>(bytes_.size()); }

// Also true after a successful read that took the last byte, and on an empty buffer, so judge a
// read by its return value.
bool bbuffer::fail() { return eof(); }

// A negative size counts as 0. Both positions stay put, so after shrinking they may lie past the
// end.
void bbuffer::resize(std::int32_t size) { bytes_.resize(size > 0 ? static_cast<std::size_t>(size) : 0); }

} // namespace vesk
