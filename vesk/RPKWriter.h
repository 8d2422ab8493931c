#pragma once
// Writer of RPK archives (layout in RPKExtracter.h), used by the rpk tool and the build.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vesk {

class bstream;

class RPKWriter {
public:
    // Writes the header: "RPK 1" padded with zero bytes to 10.
    explicit RPKWriter(bstream& out, int level = 9);

    // Appends one member. False, with nothing written, for a name the reader would refuse to
    // extract, a member beyond kRPKMaxMemberSize, or an archive that would outgrow 32-bit offsets.
    bool add(const std::string& name, const void* data, std::size_t size);
    bool addFile(const std::string& name, const std::string& path); // false also when unreadable

    int getFileCount() const { return count_; }

private:
    bstream* out_;
    int level_;
    int count_ = 0;
    std::int64_t written_ = 0;
};

// A file to pack and the member name it gets.
struct RPKSource {
    std::string name;
    std::string path;
};

// Every regular file of the given paths: a directory contributes the files below it, named by
// their path relative to it with '/' separators; a file contributes itself under its own file
// name. Sorted by name, so that the same tree always gives the same archive. False, with a
// message, for a missing path, a file name no archive can carry, or two files of one name.
bool collectRPKSources(const std::vector<std::string>& paths, std::vector<RPKSource>& sources,
                       std::string& error);

// Packs the paths into the archive file at zlib level 9. The file is replaced only when the
// whole archive was written; an old copy of it inside the packed tree is left out.
bool packRPK(const std::string& archive, const std::vector<std::string>& paths, std::string& error);

} // namespace vesk
