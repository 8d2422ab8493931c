/*
 * Packs files into an RPK archive. packRPK turns the given paths into a checked, sorted list
 * through collectRPKSources, which descends into directories with walk, and then hands the sources
 * one by one to an RPKWriter that reads, compresses and appends them. The writer keeps a running
 * byte count to hold the archive within 32-bit offsets. The output goes to a temporary file that
 * takes the archive's name at the end.
 */
#include "vesk/RPKWriter.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>

#include <zlib.h>

#include "vesk/FileSystem.h"
#include "vesk/RPKExtracter.h"
#include "vesk/bstream.h"

namespace vesk {

namespace {

constexpr int kHeaderSize = 10;
constexpr int kMaxDepth = 64; // deeper means a link loop, not a resource tree

// Shifts the bytes out itself, so the file is little-endian on any host: 0x01020304 is written as
// 04 03 02 01.
void writeU32(bstream& out, std::uint32_t v)
{
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    out.write(b, 4);
}

bool readFile(const std::string& path, std::vector<char>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg() answers -1 on failure, hence the test below zero. The upper limit is tested before
    // the resize, so an oversized file costs no memory.
    if (size < 0 || size > static_cast<std::streamoff>(kRPKMaxMemberSize))
        return false;
    in.seekg(0);
    bytes.resize(static_cast<std::size_t>(size));
    in.read(bytes.data(), size);
    return static_cast<std::streamoff>(in.gcount()) == size;
}

bool walk(const std::string& dir, const std::string& prefix, int depth, std::vector<RPKSource>& sources,
          std::string& error)
{
    if (depth > kMaxDepth) {
        error = dir + ": nested too deeply";
        return false;
    }
    const Dir listing(dir);
    for (const std::string& entry : listing.getFileNames()) {
        if (entry == "." || entry == "..")
            continue;
        const std::string path = listing.getPath() + entry;
        const std::string name = prefix + entry;
        // Entries that are neither a directory nor a regular file are passed over without an
        // error, whereas collectRPKSources refuses such a path when it is given directly.
        if (isDirectory(path)) {
            if (!walk(path, name + "/", depth + 1, sources, error))
                return false;
        } else if (isRegularFile(path)) {
            sources.push_back({name, path});
        }
    }
    return true;
}

} // namespace

RPKWriter::RPKWriter(bstream& out, int level) : out_(&out), level_(level)
{
    char header[kHeaderSize] = {};
    std::memcpy(header, "RPK 1", 5);
    out_->write(header, kHeaderSize);
    written_ = kHeaderSize;
}

bool RPKWriter::add(const std::string& name, const void* data, std::size_t size)
{
    if (!isSafeMemberName(name) || size > kRPKMaxMemberSize)
        return false;
    std::vector<Bytef> packed(::compressBound(static_cast<uLong>(size)));
    uLongf packedSize = static_cast<uLongf>(packed.size());
    if (::compress2(packed.data(), &packedSize, static_cast<const Bytef*>(data), static_cast<uLong>(size),
                    level_) != Z_OK)
        return false;
    // Three 4-byte fields, the name and the packed data: a 5-byte name with 100 packed bytes takes
    // 117. The test below keeps the total within the reader's signed 32-bit positions, which also
    // makes the int32 casts in the writes lossless. It has to stay ahead of the first write,
    // because bytes already in the stream are not taken back.
    const std::int64_t entry = 12 + static_cast<std::int64_t>(name.size()) + packedSize;
    if (written_ + entry > std::numeric_limits<std::int32_t>::max())
        return false;
    writeU32(*out_, static_cast<std::uint32_t>(name.size()));
    out_->write(name.data(), static_cast<std::int32_t>(name.size()));
    writeU32(*out_, static_cast<std::uint32_t>(size));
    writeU32(*out_, static_cast<std::uint32_t>(packedSize));
    out_->write(packed.data(), static_cast<std::int32_t>(packedSize));
    written_ += entry;
    ++count_;
    return true;
}

bool RPKWriter::addFile(const std::string& name, const std::string& path)
{
    std::vector<char> bytes;
    return readFile(path, bytes) && add(name, bytes.data(), bytes.size());
}

bool collectRPKSources(const std::vector<std::string>& paths, std::vector<RPKSource>& sources,
                       std::string& error)
{
    sources.clear();
    for (std::string path : paths) {
        // A lone "/" is kept as the root; "res//" becomes "res".
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        if (isDirectory(path)) {
            if (!walk(path, "", 0, sources, error))
                return false;
        } else if (isRegularFile(path)) {
            const std::size_t slash = path.rfind('/');
            sources.push_back({slash == std::string::npos ? path : path.substr(slash + 1), path});
        } else {
            error = path + ": no such file or directory";
            return false;
        }
    }
    for (const RPKSource& s : sources) {
        // '\' would turn into a directory separator on the way back out.
        if (!isSafeMemberName(s.name) || s.name.find('\\') != std::string::npos) {
            error = s.path + ": name cannot be stored in an archive";
            return false;
        }
    }
    // Sorting also brings equal names next to each other, which the duplicate check below relies
    // on. Names are relative to their own argument, so a/x.png and b/x.png clash when both a and b
    // are given.
    std::sort(sources.begin(), sources.end(),
              [](const RPKSource& a, const RPKSource& b) { return a.name < b.name; });
    for (std::size_t i = 1; i < sources.size(); ++i) {
        if (sources[i].name == sources[i - 1].name) {
            error = sources[i - 1].path + " and " + sources[i].path + ": both named " + sources[i].name;
            return false;
        }
    }
    return true;
}

bool packRPK(const std::string& archive, const std::vector<std::string>& paths, std::string& error)
{
    std::vector<RPKSource> sources;
    if (!collectRPKSources(paths, sources, error))
        return false;
    const std::string temp = archive + ".tmp";
    std::fstream file(temp, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!file) {
        error = temp + ": cannot be created";
        return false;
    }
    biostream out(file);
    RPKWriter writer(out);
    for (const RPKSource& s : sources) {
        // A leftover temporary file may have been collected too. It has been truncated by now and
        // is being written, so packing it would feed the output into itself.
        if (sameFile(s.path, archive) || sameFile(s.path, temp))
            continue;
        if (!writer.addFile(s.name, s.path)) {
            error = s.path + ": cannot be read or is too large";
            file.close();
            removePath(temp);
            return false;
        }
    }
    // Closing flushes the last buffered bytes, so a full disk may show only now. The state is
    // therefore tested after the close and before the rename replaces the old archive.
    file.close();
    if (file.fail() || !renamePath(temp, archive)) {
        error = archive + ": cannot be written";
        removePath(temp);
        return false;
    }
    return true;
}

} // namespace vesk
