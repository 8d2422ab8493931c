#pragma once
// Hand-built archive bytes for the reader's tests: the layout is the point, so no writer here.

#include <cstdint>
#include <string>

#include <zlib.h>

#include "vesk/bstream.h"

namespace vesk::test {

inline std::string u32(std::uint32_t v)
{
    const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
    return std::string(b, 4);
}

// The 10 header bytes: text padded with zero bytes.
inline std::string header(const std::string& text = "RPK 1")
{
    std::string h = text;
    h.resize(10, '\0');
    return h;
}

inline std::string zlibOf(const std::string& data)
{
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(data.data()),
              static_cast<uLong>(data.size()), 9);
    out.resize(size);
    return out;
}

// N, name, U, C, then the payload as given.
inline std::string rawEntry(const std::string& name, std::uint32_t u, std::uint32_t c, const std::string& payload)
{
    return u32(static_cast<std::uint32_t>(name.size())) + name + u32(u) + u32(c) + payload;
}

inline std::string entry(const std::string& name, const std::string& data)
{
    const std::string z = zlibOf(data);
    return rawEntry(name, static_cast<std::uint32_t>(data.size()), static_cast<std::uint32_t>(z.size()), z);
}

inline void fill(bbuffer& b, const std::string& bytes)
{
    b.vector().assign(bytes.begin(), bytes.end());
}

inline std::string contents(const bbuffer& b) { return std::string(b.vector().begin(), b.vector().end()); }

} // namespace vesk::test
