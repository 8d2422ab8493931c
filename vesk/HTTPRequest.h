#pragma once
// A small HTTP/1.1 client for the project's web server: one request per connection
// ("Connection: Close"), only status 200 accepted, the body read up to the end of the
// connection and chunked bodies decoded (rules in HTTPResponseParser.h).
//
// `host` is a host name or address, optionally with a port: "example.org", "example.org:8080",
// "127.0.0.1:8080", "[::1]:8080". Without a port the service "http" (port 80) is used.

#include <chrono>
#include <string>

#include "vesk/Object.h"
#include "vesk/bstream.h"

namespace vesk {

class HTTPRequest : public Object {
public:
    // A connection attempt that stalls is given up after connectTimeout, an exchange after
    // silenceTimeout without a byte moving either way, so that no caller waits forever.
    static constexpr std::chrono::milliseconds defaultConnectTimeout{10000};
    static constexpr std::chrono::milliseconds defaultSilenceTimeout{30000};

    HTTPRequest();
    virtual ~HTTPRequest();

    // The code of the last response whose status line was read; 0 before that.
    int status() const { return status_; }
    void setStatus(int status) { status_ = status; }
    // What successful requests appended, in order: use a fresh request for each request.
    bbuffer& body() { return body_; }
    const bbuffer& body() const { return body_; }
    std::string bodyText() const { return std::string(body_.vector().begin(), body_.vector().end()); }

    // The text of the last answer whose status was an error (4xx, 5xx): the server's reason,
    // kept apart from body(), at most refusalLimit bytes of a plain (not chunked) body.
    static constexpr std::size_t refusalLimit = 1024;
    const std::string& refusal() const { return refusal_; }
    void setRefusal(std::string text) { refusal_ = std::move(text); }

    void setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds silence);
    std::chrono::milliseconds connectTimeout() const { return connectTimeout_; }
    std::chrono::milliseconds silenceTimeout() const { return silenceTimeout_; }

private:
    int status_ = 0;
    bbuffer body_;
    std::string refusal_;
    std::chrono::milliseconds connectTimeout_ = defaultConnectTimeout;
    std::chrono::milliseconds silenceTimeout_ = defaultSilenceTimeout;
};

// One GET. True when a 200 response was read completely. Failures (unknown host, refused
// connection, time-out, not HTTP, another status, a connection ending in an error) give false;
// nothing is retried and nothing is shown. An error status's text goes to refusal().
bool get(const std::string& host, const std::string& path, HTTPRequest& request);

// One POST of the file at filePath (read in binary; an unreadable file is sent as an empty
// part) as multipart form data under the field fieldName, its "filename" being fileName.
// Result as for get().
bool postFile(const std::string& host, const std::string& path, HTTPRequest& request,
              const std::string& fieldName, const std::string& fileName,
              const std::string& filePath);

} // namespace vesk
