#pragma once
// Reader of RPK archives.
//
// FILE LAYOUT (all integers unsigned 32-bit little-endian; writers must keep it exactly):
//   10 bytes   header text "RPK <version>", padded; accepted when it parses as "RPK %d"
//   entries back to back until the end of the file, each:
//     4 N, N bytes name (no terminator, '/' or '\' between directories),
//     4 U (uncompressed size), 4 C (compressed size), C bytes of one zlib stream.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "vesk/Object.h"

namespace vesk {

class bstream;
class bbuffer;

// Members larger than this are refused by the reader and the writer.
constexpr std::uint32_t kRPKMaxMemberSize = 256u << 20;

// A member name that may be written below a destination directory: not empty, no NUL, no ':',
// no leading separator, and no empty or ".." component.
bool isSafeMemberName(const std::string& name);

// Builds its directory by walking the entry headers once. Never throws for bad input: a missing,
// unreadable or foreign file gives an empty directory. The stream is not owned and must outlive
// the reader.
// KEEP THE ORDER OF THE VIRTUAL OPERATIONS.
class RPKExtracter : public Object {
public:
    explicit RPKExtracter(bstream& stream);
    virtual ~RPKExtracter();

    virtual int getFileCount();
    virtual std::string getFileName(int i); // sorted byte-wise; duplicates kept; "" when out of range
    virtual bool exists(const std::string& name);
    // Replaces the buffer's bytes with the member's (positions untouched). False, with the buffer
    // untouched, when the name is unknown or the member is damaged, cut off or oversized.
    virtual bool extract(const std::string& name, bbuffer& buffer);
    // Writes directory + name, creating the member's directories; `directory` is a prefix used as
    // given ("" or ending with '/'). Unsafe names (see isSafeMemberName) are refused. The file is
    // replaced whole (vesk::ReplacingFile): false, with any old file kept, when it cannot be.
    virtual bool extractToFile(const std::string& name, const std::string& directory);
    virtual int extractAll(); // every distinct name into the working directory; answers how many

    bool hasHeader() const { return header_; } // the file began with an archive header

private:
    std::map<std::string, std::int32_t> map_; // name -> stream position of the entry's U field
    std::vector<std::string> names_;
    bstream* stream_;
    bool header_ = false;
};

} // namespace vesk
