#pragma once
// Cuts the bytes of one connection into lines and blocks. Bytes after the last complete line of
// a read stay for the next read, so a block split by the network loses nothing; a line ends at
// a line feed, a block at the first empty line after its header line.
//
// Nothing a peer sends may exhaust this machine: a line longer than maxLineLength, or more than
// maxPendingBytes waiting for the end of their blocks, make the reader fail, and the connection
// counts as lost.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace trenzel {

class BlockReader {
public:
    // The longest line this program writes is under 90 bytes; others may send longer texts,
    // which are cut when read.
    static constexpr std::size_t maxLineLength = 1024;
    // A peer that stalls lets the relay queue up to about a hundred seconds of lines for it;
    // that stays well below this.
    static constexpr std::size_t maxPendingBytes = 4u << 20;

    // Takes the bytes of one read. False once a limit was passed (and from then on).
    bool feed(const char* data, std::size_t size);
    bool failed() const { return failed_; }

    // The next complete line without its line feed; false when none is complete. Lines taken
    // here are not part of any block.
    bool takeLine(std::string& line);
    // The lines after the header of the next complete block, empty lines left out; false when
    // no block is complete. Empty lines before a header are skipped.
    bool takeBlock(std::vector<std::string>& lines);

    // Bytes received and not yet taken (complete lines, the open block, the open line).
    std::size_t pendingBytes() const { return size(); }

private:
    void consume(std::size_t n);
    const char* begin() const { return buffer_.data() + start_; }
    std::size_t size() const { return buffer_.size() - start_; }

    // The bytes not yet taken are buffer_[start_, end); held as one string so that a flood of
    // short lines costs its bytes and no more.
    std::string buffer_;
    std::size_t start_ = 0;
    // Where the search for the end of the next block resumes (relative to start_).
    std::size_t searched_ = 0;
    // Bytes since the last line feed.
    std::size_t openLine_ = 0;
    bool failed_ = false;
};

} // namespace trenzel
