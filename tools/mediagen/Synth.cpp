/*
 * Turns sample vectors into 16-bit WAV files. Samples stay doubles around [-1, 1]; normalise() can
 * rescale them in place, and writeWav() builds the whole file in memory through the two
 * little-endian writers before it opens the path.
 */
#include "tools/mediagen/Synth.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

namespace trenzel::mediagen {

void normalise(std::vector<double>& samples, double peak)
{
    double m = 0;
    for (double s : samples) m = std::max(m, std::fabs(s));
    // Empty or all-zero input leaves here, before the division by m.
    if (m <= 0) return;
    double k = peak / m;
    for (double& s : samples) s *= k;
}

namespace {

void put16(std::vector<unsigned char>& out, unsigned v)
{
    out.push_back(static_cast<unsigned char>(v & 0xff));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
}

void put32(std::vector<unsigned char>& out, std::uint32_t v)
{
    // Low half first: 0x11223344 goes out as 44 33 22 11.
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

} // namespace

void writeWav(const std::string& path, const std::vector<double>& samples, int channels)
{
    const auto rate = static_cast<std::uint32_t>(kRate);
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<unsigned char> out;
    out.reserve(44 + dataBytes);
    for (char c : std::string("RIFF")) out.push_back(static_cast<unsigned char>(c));
    // The RIFF size leaves out the 8 bytes up to its own end: 44 - 8 = 36.
    put32(out, 36 + dataBytes);
    for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<unsigned char>(c));
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, static_cast<unsigned>(channels));
    put32(out, rate);
    put32(out, rate * static_cast<std::uint32_t>(channels) * 2);
    put16(out, static_cast<unsigned>(channels * 2));
    put16(out, 16);
    for (char c : std::string("data")) out.push_back(static_cast<unsigned char>(c));
    put32(out, dataBytes);
    for (double s : samples) {
        // Clamping keeps the rounded value within 16 bits: 1.0 gives 32767, -1.0 gives -32767.
        double v = dfloor(clampd(s, -1.0, 1.0) * 32767.0 + 0.5);
        put16(out, static_cast<unsigned>(static_cast<std::int32_t>(v)) & 0xffffu);
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("writeWav(): cannot open " + path);
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // fclose() comes first so that it runs even after a short write.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) throw std::runtime_error("writeWav(): cannot write " + path);
}

} // namespace trenzel::mediagen
