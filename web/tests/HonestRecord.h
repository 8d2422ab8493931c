#pragma once
// Records of real games for the tests that the ranking must replay: one made by the headless
// runner's pilot (a whole stage 1 on "light", which ends with the stage's result), and the same
// record changed in one thing, as a cheat would change it. Single-participant records only.

#include <cstdint>
#include <stdexcept>
#include <string>

#include <zlib.h>

#include "vesk/tests/RunProgram.h"
#include "vesk/tests/TempDir.h"
#include "web/tests/RecordBytes.h"

namespace trenzel::webtest {

inline std::string inflateRecord(const std::string& gz)
{
    z_stream z{};
    inflateInit2(&z, 16 + MAX_WBITS);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gz.data()));
    z.avail_in = static_cast<uInt>(gz.size());
    std::string out;
    char piece[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(piece);
        z.avail_out = sizeof piece;
        rc = inflate(&z, Z_NO_FLUSH);
        out.append(piece, sizeof piece - z.avail_out);
        if (rc == Z_BUF_ERROR && z.avail_in == 0)
            break;
    }
    inflateEnd(&z);
    if (rc != Z_STREAM_END)
        throw std::runtime_error("inflateRecord(): not a whole gzip member");
    return out;
}

inline std::int32_t getInt(const std::string& raw, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(raw.at(at + i))) << (8 * i);
    return static_cast<std::int32_t>(v);
}

inline void setInt(std::string& raw, std::size_t at, std::int32_t v)
{
    for (int i = 0; i < 4; ++i)
        raw.at(at + i) = static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * i));
}

// Where the first participant's word count stands in the uncompressed record.
inline std::size_t wordCountAt(const std::string& raw) { return 36 + static_cast<std::size_t>(getInt(raw, 32)); }

inline std::int32_t scoreOf(const std::string& record) { return getInt(inflateRecord(record), 16); }
inline std::int32_t modeOf(const std::string& record) { return getInt(inflateRecord(record), 4); }
inline std::int32_t stageOf(const std::string& record) { return getInt(inflateRecord(record), 8); }
inline std::int32_t wordsOf(const std::string& record)
{
    const std::string raw = inflateRecord(record);
    return getInt(raw, wordCountAt(raw));
}

inline std::string withScore(const std::string& record, std::int32_t score)
{
    std::string raw = inflateRecord(record);
    setInt(raw, 16, score);
    return gzip(raw);
}

// The name does not change the game: the same words play the same frames.
inline std::string withName(const std::string& record, const std::string& name)
{
    const std::string raw = inflateRecord(record);
    std::string out = raw.substr(0, 32);
    putInt(out, static_cast<std::int32_t>(name.size()));
    out += name;
    out += raw.substr(wordCountAt(raw));
    return gzip(out);
}

inline std::string withWordChanged(const std::string& record, std::int32_t index, std::uint16_t bits)
{
    std::string raw = inflateRecord(record);
    const std::size_t at = wordCountAt(raw) + 4 + 2 * static_cast<std::size_t>(index);
    raw.at(at) = static_cast<char>(static_cast<unsigned char>(raw.at(at)) ^ (bits & 0xff));
    raw.at(at + 1) = static_cast<char>(static_cast<unsigned char>(raw.at(at + 1)) ^ (bits >> 8));
    return gzip(raw);
}

// Only the first `words` words, the count saying so: a well-formed record of a game cut short.
inline std::string cutTo(const std::string& record, std::int32_t words)
{
    std::string raw = inflateRecord(record);
    const std::size_t at = wordCountAt(raw);
    setInt(raw, at, words);
    raw.resize(at + 4 + 2 * static_cast<std::size_t>(words));
    return gzip(raw);
}

// The pilot's whole stage 1 on "light", recorded by the runner (made once per test program).
inline const std::string& pilotRecord()
{
    static const std::string bytes = [] {
        vesk::test::TempDir dir;
        vesk::test::writeFile(dir / "pilot.txt", "seed 1218\nmode 0\nstage 1\nplayer pilot\n");
        const vesk::test::ProgramResult r = vesk::test::runProgram(
            std::string(TRENZEL_BINARY_DIR) + "/bin/trenzel_headless --bot --every 1000000 --input '" +
            (dir / "pilot.txt") + "' --record '" + (dir / "pilot.dat") + "'");
        if (r.status != 0)
            throw std::runtime_error("pilotRecord(): the runner failed: " + r.err);
        return vesk::test::readFile(dir / "pilot.dat");
    }();
    return bytes;
}

inline std::string verifierProgram() { return std::string(TRENZEL_BINARY_DIR) + "/bin/trenzel_verify"; }

// What the verifier's replay of a record scores.
inline long replayedScore(const std::string& record)
{
    vesk::test::TempDir dir;
    vesk::test::writeFile(dir / "r.dat", record);
    const vesk::test::ProgramResult r = vesk::test::runProgram(verifierProgram() + " '" + (dir / "r.dat") + "'");
    long frames = 0, end = 0, score = 0;
    if (r.status != 0 || std::sscanf(r.out.c_str(), "replayed frames %ld end %ld score %ld", &frames, &end, &score) != 3)
        throw std::runtime_error("replayedScore(): the verifier failed: " + r.err);
    return score;
}

} // namespace trenzel::webtest
