#include "input/BlockReader.h"

#include <cstring>

namespace trenzel {

bool BlockReader::feed(const char* data, std::size_t n)
{
    if (failed_)
        return false;
    if (size() + n > maxPendingBytes) {
        failed_ = true;
        return false;
    }
    const char* end = data + n;
    for (const char* p = data; p < end;) {
        const char* feed = static_cast<const char*>(std::memchr(p, '\n', end - p));
        const std::size_t run = static_cast<std::size_t>((feed ? feed : end) - p);
        if (openLine_ + run > maxLineLength) {
            failed_ = true;
            return false;
        }
        openLine_ = feed ? 0 : openLine_ + run;
        p = feed ? feed + 1 : end;
    }
    buffer_.append(data, n);
    return true;
}

void BlockReader::consume(std::size_t n)
{
    start_ += n;
    searched_ = 0;
    // Keep the front of the buffer from growing without bound.
    if (start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    } else if (start_ > 4096 && start_ > buffer_.size() / 2) {
        buffer_.erase(0, start_);
        start_ = 0;
    }
}

bool BlockReader::takeLine(std::string& line)
{
    const void* feed = std::memchr(begin(), '\n', size());
    if (!feed)
        return false;
    const std::size_t n = static_cast<std::size_t>(static_cast<const char*>(feed) - begin());
    line.assign(begin(), n);
    consume(n + 1);
    return true;
}

bool BlockReader::takeBlock(std::vector<std::string>& lines)
{
    std::size_t skip = 0;
    while (skip < size() && begin()[skip] == '\n')
        ++skip;
    if (skip > 0)
        consume(skip);
    // A block is everything up to the first empty line, that is the first two line feeds in a
    // row; the header line before it is not empty, since empty lines were skipped.
    const std::string_view rest(begin(), size());
    const std::size_t from = searched_ > 0 ? searched_ - 1 : 0;
    const std::size_t end = rest.find("\n\n", from);
    if (end == std::string_view::npos) {
        searched_ = size();
        return false;
    }
    lines.clear();
    std::size_t lineStart = rest.find('\n') + 1; // past the header
    while (lineStart <= end) {
        const std::size_t lineEnd = rest.find('\n', lineStart);
        if (lineEnd > lineStart)
            lines.emplace_back(rest.substr(lineStart, lineEnd - lineStart));
        lineStart = lineEnd + 1;
    }
    consume(end + 2);
    return true;
}

} // namespace trenzel
