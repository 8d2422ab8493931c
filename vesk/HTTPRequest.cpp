#include "vesk/HTTPRequest.h"

#include <fstream>
#include <iterator>

// Asio's fences are beyond ThreadSanitizer; g++ says so at every use. Each exchange runs on one
// thread only, so there is nothing there for it to check.
#if defined(__SANITIZE_THREAD__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wtsan"
#endif
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "vesk/HTTPResponseParser.h"

namespace vesk {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using boost::system::error_code;

namespace {

// The piece size of every read.
constexpr std::size_t pieceSize = 512;

// Splits "name", "name:port", "[v6]" and "[v6]:port"; a bare IPv6 address has several colons
// and no port.
void splitHost(const std::string& host, std::string& name, std::string& service)
{
    service = "http";
    if (!host.empty() && host[0] == '[') {
        const std::size_t close = host.find(']');
        if (close != std::string::npos) {
            name = host.substr(1, close - 1);
            if (close + 1 < host.size() && host[close + 1] == ':' && close + 2 < host.size())
                service = host.substr(close + 2);
            return;
        }
    }
    const std::size_t colon = host.find(':');
    if (colon != std::string::npos && host.find(':', colon + 1) == std::string::npos) {
        name = host.substr(0, colon);
        if (colon + 1 < host.size())
            service = host.substr(colon + 1);
        return;
    }
    name = host;
}

// Runs one asynchronous operation on the exchange's own I/O context for at most `limit`.
// A stalled operation is cancelled by closing the socket, and its handler is run before
// returning, so that nothing refers to this frame afterwards.
template <class Start>
error_code runFor(asio::io_context& io, tcp::socket& socket, std::chrono::milliseconds limit,
                  std::size_t& transferred, Start start)
{
    error_code result = asio::error::would_block;
    bool done = false;
    transferred = 0;
    start([&](const error_code& ec, std::size_t n) {
        result = ec;
        transferred = n;
        done = true;
    });
    io.restart();
    io.run_for(limit);
    if (!done) {
        error_code ignored;
        socket.close(ignored);
        io.restart();
        io.run();
        return asio::error::timed_out;
    }
    return result;
}

std::string buildGetRequest(const std::string& host, const std::string& path)
{
    return "GET " + path + " HTTP/1.1\r\n"
           "Host: " + host + "\r\n"
           "Accept: */*\r\n"
           "Connection: Close\r\n\r\n";
}

// NO LINE END between the file's bytes and the closing boundary, and none after it: the web
// service takes the part's bytes exactly as they stand.
std::string buildPostFileRequest(const std::string& host, const std::string& path,
                                 const std::string& fieldName, const std::string& fileName,
                                 const std::string& fileBytes)
{
    const std::string body = "--aabbcc\r\n"
                             "Content-Disposition: form-data; name=\"" + fieldName +
                             "\"; filename=\"" + fileName + "\"\r\n"
                             "Content-Type: application/octet-stream\r\n\r\n" +
                             fileBytes + "--aabbcc--";
    return "POST " + path + " HTTP/1.1\r\n"
           "Host: " + host + "\r\n"
           "Accept: */*\r\n"
           "Connection: Close\r\n"
           "Content-Length: " + std::to_string(body.size()) + "\r\n"
           "Content-Type: multipart/form-data, boundary=aabbcc\r\n"
           "\r\n" + body;
}

// The body of an error answer whose first bytes (status line included) are `head`: read on to
// the end of the connection, within the limit and the time-outs, as the server's reason.
void readRefusal(asio::io_context& io, tcp::socket& socket, HTTPRequest& request, std::string head)
{
    const std::size_t cap = 8 * 1024 + HTTPRequest::refusalLimit;
    char piece[pieceSize];
    std::size_t n = 0;
    while (head.size() < cap && head.find("\r\n\r\n") == std::string::npos) {
        const error_code ec = runFor(io, socket, request.silenceTimeout(), n, [&](auto handler) {
            socket.async_read_some(asio::buffer(piece, sizeof piece), handler);
        });
        head.append(piece, n);
        if (ec)
            break;
    }
    const std::size_t end = head.find("\r\n\r\n");
    if (end == std::string::npos)
        return;
    std::string text = head.substr(end + 4);
    while (text.size() < HTTPRequest::refusalLimit) {
        const error_code ec = runFor(io, socket, request.silenceTimeout(), n, [&](auto handler) {
            socket.async_read_some(asio::buffer(piece, sizeof piece), handler);
        });
        text.append(piece, n);
        if (ec)
            break;
    }
    if (text.size() > HTTPRequest::refusalLimit)
        text.resize(HTTPRequest::refusalLimit);
    request.setRefusal(std::move(text));
}

bool exchange(const std::string& host, const std::string& requestBytes, HTTPRequest& request)
{
    std::string name, service;
    splitHost(host, name, service);

    // Each exchange has an I/O context of its own: running it with a time limit then never
    // runs another thread's handlers.
    asio::io_context io;
    error_code ec;
    tcp::resolver resolver(io);
    const tcp::resolver::results_type endpoints = resolver.resolve(name, service, ec);
    if (ec)
        return false;

    tcp::socket socket(io);
    bool connected = false;
    std::size_t n = 0;
    for (const auto& entry : endpoints) {
        error_code ignored;
        socket.close(ignored);
        ec = runFor(io, socket, request.connectTimeout(), n, [&](auto handler) {
            socket.async_connect(entry.endpoint(), [handler](const error_code& e) { handler(e, 0); });
        });
        if (!ec) {
            connected = true;
            break;
        }
    }
    if (!connected)
        return false;

    std::size_t sent = 0;
    while (sent < requestBytes.size()) {
        ec = runFor(io, socket, request.silenceTimeout(), n, [&](auto handler) {
            socket.async_write_some(asio::buffer(requestBytes.data() + sent, requestBytes.size() - sent),
                                    handler);
        });
        if (ec)
            return false;
        sent += n;
    }

    // The body goes to the request only when the whole exchange succeeded, so a failed one
    // leaves no half body behind.
    HTTPResponseParser parser;
    bbuffer body;
    char piece[pieceSize];
    std::size_t received = 0;
    std::string head; // the first bytes, for an error answer's text
    for (;;) {
        ec = runFor(io, socket, request.silenceTimeout(), n, [&](auto handler) {
            socket.async_read_some(asio::buffer(piece, sizeof piece), handler);
        });
        // The buffers hold at most 2 GiB; a longer answer is no answer of this server.
        received += n;
        if (received > 0x7FFFFFFFu - pieceSize)
            return false;
        if (!parser.hasStatus() && head.size() < 8 * 1024)
            head.append(piece, n);
        // Bytes that came with the end of the stream still count.
        const bool fed = parser.feed(piece, n, body);
        if (parser.hasStatus())
            request.setStatus(parser.status());
        if (!fed) {
            if (parser.hasStatus() && parser.status() >= 400 && parser.status() < 600 && head.rfind("HTTP/", 0) == 0)
                readRefusal(io, socket, request, head);
            return false;
        }
        if (ec == asio::error::eof)
            break;
        if (ec)
            return false;
    }
    if (!parser.finish(body))
        return false;
    if (body.size() > 0)
        request.body().write(body.data(), body.size());
    return true;
}

} // namespace

HTTPRequest::HTTPRequest() = default;

HTTPRequest::~HTTPRequest() = default;

void HTTPRequest::setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds silence)
{
    connectTimeout_ = connect;
    silenceTimeout_ = silence;
}

bool get(const std::string& host, const std::string& path, HTTPRequest& request)
{
    return exchange(host, buildGetRequest(host, path), request);
}

bool postFile(const std::string& host, const std::string& path, HTTPRequest& request,
              const std::string& fieldName, const std::string& fileName,
              const std::string& filePath)
{
    std::string bytes;
    std::ifstream file(filePath, std::ios::binary);
    if (file)
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return exchange(host, buildPostFileRequest(host, path, fieldName, fileName, bytes), request);
}

} // namespace vesk
