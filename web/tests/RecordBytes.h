#pragma once
// Replay records for the web service's tests: the uncompressed layout built field by field, so
// that a test can break exactly one thing, and gzip as the game writes it.

#include <cstdint>
#include <string>
#include <vector>

#include <zlib.h>

namespace trenzel::webtest {

struct Player {
    std::string name;
    std::int32_t words;           // the count the file announces
    std::int32_t present = -1;    // how many words follow (-1: all of them)
};

inline void putInt(std::string& out, std::int32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * i)));
}

inline std::string rawRecord(int mode, int stage, int score, const std::vector<Player>& players, int version = 104,
                             int participants = -1)
{
    std::string out;
    for (int v : {version, mode, stage, 1, score, 77, 59})
        putInt(out, v);
    putInt(out, participants < 0 ? static_cast<std::int32_t>(players.size()) : participants);
    for (const Player& p : players) {
        putInt(out, static_cast<std::int32_t>(p.name.size()));
        out += p.name;
        putInt(out, p.words);
        const std::int32_t n = p.present < 0 ? p.words : p.present;
        for (std::int32_t i = 0; i < n; ++i) {
            out.push_back(static_cast<char>(i & 0x3f));
            out.push_back(0);
        }
    }
    return out;
}

inline std::string gzip(const std::string& raw)
{
    z_stream z{};
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, raw.size()) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = reinterpret_cast<Bytef*>(&out[0]);
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

inline std::string record(int mode, int stage, int score, const std::string& name = "ann", int frames = 120)
{
    return gzip(rawRecord(mode, stage, score, {{name, frames}}));
}

} // namespace trenzel::webtest
