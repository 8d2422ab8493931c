#pragma once
// Reads one HTTP/1.1 response, sent for a request with "Connection: Close", as its bytes arrive.
// No sockets here, so that any bytes can be fed to it in any pieces.
//
// What is relied on: a status line "version code rest" whose version begins with "HTTP/" and
// whose code is 200; header lines up to an empty line; the first "content-length: %d" header
// (any case). Without a length other than 0 the body is taken as chunked. A plain body is every
// byte up to the end of the connection (the length does not end it earlier); a chunked one is
// decoded once the connection has ended.

#include <cstddef>
#include <cstdint>
#include <string>

namespace vesk {

class bbuffer;

class HTTPResponseParser {
public:
    // Takes the next bytes; a plain body is appended to `body` as it arrives. False once the
    // response is refused (not HTTP, or a status other than 200): the caller stops reading.
    bool feed(const char* data, std::size_t size, bbuffer& body);
    // The server closed the connection normally. True when a 200 status line and the whole
    // header block were read; a chunked body is then appended to `body`.
    bool finish(bbuffer& body);

    bool hasStatus() const { return hasStatus_; } // a status code was read
    int status() const { return status_; }
    bool chunked() const { return state_ == State::ChunkedBody; }

    // Appends the chunks of `data` (a size line in hexadecimal, that many bytes, a line end,
    // and so on up to a size of 0) to `body`. Data that ends early gives what it holds.
    static void decodeChunks(const std::string& data, bbuffer& body);

private:
    enum class State { StatusLine, Headers, PlainBody, ChunkedBody, Refused };

    // Takes the complete lines of head_; false when the response is refused.
    bool takeLines(bbuffer& body);
    void headerLine(const std::string& line);

    State state_ = State::StatusLine;
    std::string head_; // bytes not yet taken: unfinished lines, or a chunked body
    int length_ = 0;
    bool lengthSeen_ = false;
    bool hasStatus_ = false;
    int status_ = 0;
};

} // namespace vesk
