#include "vesk/RPKExtracter.h"

#include <algorithm>
#include <cstdio>

#include <zlib.h>

#include "vesk/FileSystem.h"
#include "vesk/bstream.h"

namespace vesk {

namespace {

constexpr std::int32_t kHeaderSize = 10;
// Deflate cannot expand one input byte to more than 1032 output bytes; a member claiming more
// is not a zlib stream, and believing it would let a tiny file demand a huge allocation.
constexpr std::uint64_t kMaxInflateRatio = 1032;

// Reads exactly n bytes. biostream answers true on a short read, so check the cursor instead.
bool readExact(bstream& s, void* data, std::int32_t n)
{
    const std::int64_t before = s.tellg();
    return before >= 0 && s.read(data, n) && s.tellg() == before + n;
}

bool readU32(bstream& s, std::uint32_t& v)
{
    unsigned char b[4];
    if (!readExact(s, b, 4))
        return false;
    v = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
    return true;
}

bool isSeparator(char c) { return c == '/' || c == '\\'; }

} // namespace

bool isSafeMemberName(const std::string& name)
{
    if (name.empty() || isSeparator(name[0]))
        return false;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && (name[i] == '\0' || name[i] == ':'))
            return false;
        if (i == name.size() || isSeparator(name[i])) {
            const std::size_t len = i - start;
            if (len == 0 || (len == 2 && name.compare(start, 2, "..") == 0))
                return false;
            start = i + 1;
        }
    }
    return true;
}

RPKExtracter::RPKExtracter(bstream& stream) : stream_(&stream)
{
    try {
        const std::int64_t size = stream.size();
        const std::int64_t start = stream.tellg();
        if (size < 0 || start < 0 || size - start < kHeaderSize)
            return;
        char header[kHeaderSize + 1] = {};
        int version = 0;
        if (!readExact(stream, header, kHeaderSize) || std::sscanf(header, "RPK %d", &version) != 1)
            return;
        header_ = true;

        // Every length is checked against what remains before it is used, so a hostile N or C
        // can neither allocate beyond the file's size nor move the cursor outside it.
        while (!stream.eof()) {
            const std::int64_t pos = stream.tellg();
            if (pos < 0 || size - pos < 12) // N, U and C at the least
                break;
            std::uint32_t n = 0;
            if (!readU32(stream, n) || n > static_cast<std::uint64_t>(size - pos - 12))
                break;
            std::string name(n, '\0');
            if (n > 0 && !readExact(stream, &name[0], static_cast<std::int32_t>(n)))
                break;
            const std::int32_t p = stream.tellg();
            std::uint32_t u = 0, c = 0;
            if (!readU32(stream, u) || !readU32(stream, c))
                break;
            names_.push_back(name);
            map_[name] = p;
            if (static_cast<std::int64_t>(p) + 8 + c >= size)
                break;
            stream.skipg(static_cast<std::int32_t>(c));
        }
    } catch (const std::exception&) {
        // Out of memory while scanning: keep the entries registered so far.
    }
    std::sort(names_.begin(), names_.end()); // std::string compares bytes as unsigned values
}

RPKExtracter::~RPKExtracter() = default;

int RPKExtracter::getFileCount() { return static_cast<int>(names_.size()); }

std::string RPKExtracter::getFileName(int i)
{
    if (i < 0 || i >= getFileCount())
        return std::string();
    return names_[static_cast<std::size_t>(i)];
}

bool RPKExtracter::exists(const std::string& name) { return map_.count(name) != 0; }

bool RPKExtracter::extract(const std::string& name, bbuffer& buffer)
{
    const auto it = map_.find(name);
    if (it == map_.end())
        return false;
    try {
        bstream& s = *stream_;
        const std::int64_t size = s.size();
        s.seekg(it->second);
        std::uint32_t u = 0, c = 0;
        if (!readU32(s, u) || !readU32(s, c))
            return false;
        const std::int64_t pos = s.tellg();
        if (pos < 0 || size < pos || c > static_cast<std::uint64_t>(size - pos) || u > kRPKMaxMemberSize ||
            u > kMaxInflateRatio * c)
            return false;
        std::vector<char> packed(c);
        if (c > 0 && !readExact(s, packed.data(), static_cast<std::int32_t>(c)))
            return false;
        std::vector<char> bytes(u);
        Bytef none = 0; // zlib wants somewhere to write even for an empty member
        uLongf produced = u;
        const int rc = ::uncompress(u > 0 ? reinterpret_cast<Bytef*>(bytes.data()) : &none, &produced,
                                    reinterpret_cast<const Bytef*>(packed.data()), c);
        if (rc != Z_OK || produced != u)
            return false;
        buffer.vector().swap(bytes);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool RPKExtracter::extractToFile(const std::string& name, const std::string& directory)
{
    if (!isSafeMemberName(name))
        return false;
    bbuffer data;
    if (!extract(name, data))
        return false;
    std::string path = directory + name;
    for (std::size_t i = directory.size(); i < path.size(); ++i) {
        if (isSeparator(path[i])) {
            path[i] = '/'; // both spellings name a directory on every system
            createDirectory(path.substr(0, i));
        }
    }
    // Whole or not at all: a member cut short by a kill or a full disk must not replace a working
    // installed file, and a full disk must not pass for an installed file.
    return replaceFile(path, data.data(), static_cast<std::size_t>(data.size()));
}

int RPKExtracter::extractAll()
{
    int written = 0;
    for (const auto& entry : map_)
        if (extractToFile(entry.first, ""))
            ++written;
    return written;
}

} // namespace vesk
