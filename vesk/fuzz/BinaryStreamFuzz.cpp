// Any bytes as a program of operations on a byte buffer, checked against a plain model: reads
// succeed exactly within the bytes and return what was written there, positions move as set,
// skipped (wrapping) or advanced, and nothing reads or writes outside the buffer. The same
// program runs on a stream over a std::stringstream, which must only not fail on it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "vesk/bstream.h"

namespace {

class Program {
public:
    Program(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool done() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::int32_t int32()
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(byte()) << (8 * i);
        return static_cast<std::int32_t>(v);
    }
    // Mostly small sizes and positions, sometimes any 32-bit value.
    std::int32_t amount()
    {
        const std::uint8_t b = byte();
        if (b == 0xff)
            return int32();
        return static_cast<std::int32_t>(b) - 16;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

struct Model {
    std::vector<char> bytes;
    std::int32_t readPos = 0, writePos = 0;
};

std::int32_t wrapped(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// The model's buffer never grows past this; a write that would is left out of the program.
constexpr std::int64_t maxModelSize = 1 << 16;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Program program(data, size);
    vesk::bbuffer buffer;
    Model model;
    std::stringstream text;
    vesk::biostream stream(text);
    char scratch[1024];
    char expected[1024];
    while (!program.done()) {
        const std::uint8_t op = program.byte() % 7;
        const std::int32_t n = program.amount();
        switch (op) {
        case 0: { // write n bytes of a pattern
            if (n >= 0 && n <= 1024 && model.writePos >= 0 && model.writePos + std::int64_t(n) > maxModelSize)
                break;
            if (n > 1024)
                break;
            for (int i = 0; i < n; ++i)
                scratch[i] = static_cast<char>(model.writePos + i * 7);
            buffer.write(scratch, n);
            stream.write(scratch, n);
            if (n >= 0 && model.writePos >= 0) {
                const std::int64_t end = std::int64_t(model.writePos) + n;
                if (std::int64_t(model.bytes.size()) < end)
                    model.bytes.resize(static_cast<std::size_t>(end));
                if (n > 0)
                    std::memcpy(model.bytes.data() + model.writePos, scratch, static_cast<std::size_t>(n));
                model.writePos = static_cast<std::int32_t>(end);
            }
            break;
        }
        case 1: { // read n bytes
            if (n > 1024)
                break;
            const std::int64_t length = static_cast<std::int64_t>(model.bytes.size());
            const bool fits = n >= 0 && model.readPos >= 0 && std::int64_t(model.readPos) + n <= length;
            if (fits && n > 0)
                std::memcpy(expected, model.bytes.data() + model.readPos, static_cast<std::size_t>(n));
            if (buffer.read(scratch, n) != fits)
                std::abort();
            if (fits) {
                if (n > 0 && std::memcmp(scratch, expected, static_cast<std::size_t>(n)) != 0)
                    std::abort();
                model.readPos += n;
            } else {
                model.readPos = static_cast<std::int32_t>(length);
            }
            stream.read(scratch, n);
            break;
        }
        case 2:
            buffer.seekp(n);
            stream.seekp(n);
            model.writePos = n;
            break;
        case 3:
            buffer.seekg(n);
            stream.seekg(n);
            model.readPos = n;
            break;
        case 4:
            buffer.skipp(n);
            stream.skipp(n);
            model.writePos = wrapped(model.writePos, n);
            break;
        case 5:
            buffer.skipg(n);
            stream.skipg(n);
            model.readPos = wrapped(model.readPos, n);
            break;
        default: // the standard stream's failures are sticky; clear them now and then
            text.clear();
            (void)stream.size();
            break;
        }
        (void)stream.tellp();
        (void)stream.tellg();
        (void)stream.eof();
        if (buffer.tellp() != model.writePos || buffer.tellg() != model.readPos ||
            buffer.size() != static_cast<std::int32_t>(model.bytes.size()) ||
            buffer.eof() != (std::int64_t(model.readPos) >= std::int64_t(model.bytes.size())) ||
            buffer.fail() != buffer.eof())
            std::abort();
    }
    if (buffer.vector() != model.bytes)
        std::abort();
    return 0;
}
