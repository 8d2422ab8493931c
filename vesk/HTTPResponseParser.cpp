/*
 * Turns a response that arrives in arbitrary pieces into a status and a body. Until the headers
 * are over, feed() gathers the bytes in head_ and takeLines() consumes each complete line, moving
 * state_ from the status line through the headers to one of the two body states, or to Refused,
 * which is final. Plain bytes then bypass head_, while chunked ones pile up there until finish()
 * decodes them, so finish() has to follow the last feed().
 */
#include "vesk/HTTPResponseParser.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "vesk/bstream.h"

namespace vesk {

namespace {

// The cast matters: isspace() is undefined for negative values, which a plain char above 127 can
// have.
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Like "%d" on a C string, saturating instead of sscanf's undefined overflow.
bool parseInt(const char* text, int& value)
{
    char* stop = nullptr;
    errno = 0;
    long v = std::strtol(text, &stop, 10);
    if (stop == text)
        return false;
    // Where long is 64 bits wide, "3000000000" fits it and is cut here to 2147483647.
    value = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
    return true;
}

// Like "%x": white space, a sign, an optional 0x, hexadecimal digits. 0 when there are none.
std::size_t parseSize(const std::string& line)
{
    char* stop = nullptr;
    unsigned long long v = std::strtoull(line.c_str(), &stop, 16);
    if (stop == line.c_str())
        return 0;
    return static_cast<std::size_t>(std::min<unsigned long long>(v, 0xFFFFFFFFull));
}

// The line from pos to the next line feed (or the end), without that line feed; pos moves past it.
std::string nextLine(const std::string& data, std::size_t& pos)
{
    std::size_t end = data.find('\n', pos);
    if (end == std::string::npos)
        end = data.size();
    std::string line = data.substr(pos, end - pos);
    // A last line without a line feed has end == data.size(); the min keeps pos from passing the
    // end, so callers can subtract it from data.size().
    pos = std::min(end + 1, data.size());
    return line;
}

void append(bbuffer& body, const char* data, std::size_t size)
{
    // Pieces stay below 2 GiB: the socket reads at most 512 bytes, the decoder is fed one body.
    if (size > 0)
        body.write(data, static_cast<std::int32_t>(size));
}

} // namespace

bool HTTPResponseParser::feed(const char* data, std::size_t size, bbuffer& body)
{
    switch (state_) {
    case State::Refused:
        return false;
    case State::PlainBody:
        append(body, data, size);
        return true;
    // A size line or a chunk may be split between pieces, so nothing is decoded yet.
    case State::ChunkedBody:
        head_.append(data, size);
        return true;
    case State::StatusLine:
    case State::Headers:
        head_.append(data, size);
        return takeLines(body);
    }
    return false;
}

bool HTTPResponseParser::takeLines(bbuffer& body)
{
    // pos counts the bytes of head_ already consumed; they are erased together on the way out.
    std::size_t pos = 0;
    for (;;) {
        const std::size_t end = head_.find('\n', pos);
        if (end == std::string::npos)
            break;
        std::string line = head_.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();

        if (state_ == State::StatusLine) {
            std::size_t i = 0;
            while (i < line.size() && isSpace(line[i]))
                ++i;
            std::size_t wordEnd = i;
            while (wordEnd < line.size() && !isSpace(line[wordEnd]))
                ++wordEnd;
            const std::string version = line.substr(i, wordEnd - i);
            int code = 0;
            // For "HTTP/1.1 200 OK" wordEnd is 8, and parseInt() skips the space and reads 200.
            if (parseInt(line.c_str() + wordEnd, code)) {
                // Stored before the checks below, so a refused 404 can still be reported by
                // status().
                status_ = code;
                hasStatus_ = true;
            } else {
                state_ = State::Refused;
            }
            if (version.compare(0, 5, "HTTP/") != 0 || status_ != 200)
                state_ = State::Refused;
            if (state_ == State::Refused) {
                head_.clear();
                return false;
            }
            state_ = State::Headers;
            continue;
        }

        if (!line.empty()) {
            headerLine(line);
            continue;
        }
        // The empty line: what follows is the body.
        const bool plain = lengthSeen_ && length_ != 0;
        state_ = plain ? State::PlainBody : State::ChunkedBody;
        // Body bytes may have come in the same piece as the headers; they now stand at the front
        // of head_.
        head_.erase(0, pos);
        if (plain) {
            append(body, head_.data(), head_.size());
            head_.clear();
        }
        return true;
    }
    // An unfinished line stays in head_ for the next feed() to complete.
    head_.erase(0, pos);
    return true;
}

void HTTPResponseParser::headerLine(const std::string& line)
{
    if (lengthSeen_)
        return;
    static const std::string key = "content-length:";
    if (line.size() < key.size())
        return;
    for (std::size_t i = 0; i < key.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(line[i])) != key[i])
            return;
    // A value that is not a number leaves lengthSeen_ false, so a later header can still supply
    // the length.
    lengthSeen_ = parseInt(line.c_str() + key.size(), length_);
}

bool HTTPResponseParser::finish(bbuffer& body)
{
    if (state_ == State::PlainBody)
        return true;
    // The connection ended before the empty line, or the response was refused.
    if (state_ != State::ChunkedBody)
        return false;
    decodeChunks(head_, body);
    head_.clear();
    return true;
}

void HTTPResponseParser::decodeChunks(const std::string& data, bbuffer& body)
{
    // Example: in "5\r\nhello\r\n0\r\n" the size line gives 5 and pos 3, the bytes take pos to 8,
    // the line end to 10, and the size 0 stops the loop.
    std::size_t pos = 0;
    std::size_t size = pos < data.size() ? parseSize(nextLine(data, pos)) : 0;
    while (size > 0 && pos < data.size()) {
        const std::size_t take = std::min(size, data.size() - pos);
        append(body, data.data() + pos, take);
        pos += take;
        nextLine(data, pos); // the line end after the chunk's bytes
        size = pos < data.size() ? parseSize(nextLine(data, pos)) : 0;
    }
}

} // namespace vesk
