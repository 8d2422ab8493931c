/*
 * Carries protocol blocks over one TCP socket, either with blocking calls that can take a deadline
 * or with calls that return at once and are paired with waitReady. Both styles feed received bytes
 * into reader_ and take complete lines or blocks from it, so bytes beyond the current line or
 * block stay there for later calls. Failures while connecting, sending or receiving surface as
 * NetworkError, while lines inside a block that parse as no message are dropped.
 */
#include "input/ProtocolConnection.h"

#include <cerrno>
#include <chrono>
#include <system_error>

#include <poll.h>
#include <sys/socket.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/write.hpp>

#include "input/NetworkError.h"
#include "input/Protocol.h"

namespace trenzel {

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {

std::string text(const boost::system::error_code& ec) { return ec.message(); }

} // namespace

asio::io_context& ProtocolConnection::context()
{
    // Never destroyed: a thread let go at exit may still hold a socket.
    static asio::io_context* io = new asio::io_context;
    return *io;
}

ProtocolConnection::ProtocolConnection(tcp::socket socket) : socket_(std::move(socket))
{
    boost::system::error_code ec;
    // Sends small blocks at once instead of letting TCP hold them back to merge them. The error
    // code overload keeps a refused option from throwing.
    socket_.set_option(tcp::no_delay(true), ec);
}

ProtocolConnection::~ProtocolConnection() { close(); }

std::unique_ptr<ProtocolConnection> ProtocolConnection::connect(const std::string& host, int port)
{
    boost::system::error_code ec;
    tcp::resolver resolver(context());
    const tcp::resolver::results_type addresses =
        resolver.resolve(tcp::v4(), host, std::to_string(port), ec);
    if (ec)
        throw NetworkError(text(ec));
    tcp::socket socket(context());
    // Tries the resolved IPv4 addresses in turn until one accepts; ec reports failure only when
    // none did.
    asio::connect(socket, addresses, ec);
    if (ec)
        throw NetworkError(text(ec));
    return std::unique_ptr<ProtocolConnection>(new ProtocolConnection(std::move(socket)));
}

std::string ProtocolConnection::formatBlockOf(const std::vector<InputMessage>& messages)
{
    return formatBlock(messages);
}

void ProtocolConnection::send(const std::string& bytes)
{
    boost::system::error_code ec;
    // Returns only when all bytes are handed to the system, so it can block while the peer does
    // not read.
    asio::write(socket_, asio::buffer(bytes), ec);
    if (ec)
        throw NetworkError(text(ec));
}

// A negative timeout becomes time_point::max(), the mark for "no limit". An absolute deadline lets
// several reads share one budget: with 500 ms and a first piece after 300 ms, the next wait gets
// 200 ms.
ProtocolConnection::Clock::time_point ProtocolConnection::deadlineAfter(int timeoutMs)
{
    return timeoutMs < 0 ? Clock::time_point::max()
                         : Clock::now() + std::chrono::milliseconds(timeoutMs);
}

bool ProtocolConnection::waitReadable(Clock::time_point deadline)
{
    if (deadline == Clock::time_point::max())
        return true; // the read itself blocks
    // Asio's blocking read has no time-out; wait for readability first.
    pollfd p{socket_.native_handle(), POLLIN, 0};
    for (;;) {
        // Recomputed on each pass, so an interrupted poll does not restart the full wait. Past the
        // deadline it polls with 0, which still notices data that has already arrived.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        const int r = ::poll(&p, 1, left > 0 ? static_cast<int>(left) : 0);
        if (r > 0)
            return true;
        if (r == 0)
            return false;
        if (errno != EINTR)
            throw NetworkError(std::system_category().message(errno));
    }
}

void ProtocolConnection::readSome(Clock::time_point deadline)
{
    if (!waitReadable(deadline))
        throw NetworkError(std::system_category().message(ETIMEDOUT));
    char buffer[16384];
    boost::system::error_code ec;
    const std::size_t n = socket_.read_some(asio::buffer(buffer), ec);
    if (ec)
        throw NetworkError(text(ec));
    if (!reader_.feed(buffer, n))
        throw NetworkError("protocol error");
}

std::string ProtocolConnection::receiveLine(int timeoutMs) { return receiveLineBy(deadlineAfter(timeoutMs)); }

std::string ProtocolConnection::receiveLineBy(Clock::time_point deadline)
{
    std::string line;
    // The reader is asked first, so a line already buffered is returned without touching the
    // socket, even with a timeout of 0.
    while (!reader_.takeLine(line))
        readSome(deadline);
    return line;
}

void ProtocolConnection::receiveBlocks(std::vector<InputMessage>& messages, int timeoutMs)
{
    const Clock::time_point deadline = deadlineAfter(timeoutMs);
    std::vector<std::string> lines;
    while (!reader_.takeBlock(lines))
        readSome(deadline);
    // Only the first block is waited for; others already complete are drained without another
    // read. A block without messages also ends the wait, so nothing may be appended.
    do {
        for (const std::string& line : lines) {
            InputMessage m;
            if (parseLine(line, m))
                messages.push_back(std::move(m));
        }
    } while (reader_.takeBlock(lines));
}

// Counts blocks, not messages, so a block with no messages still shows in the result.
int ProtocolConnection::takeBlocks(std::vector<InputMessage>& messages)
{
    int blocks = 0;
    std::vector<std::string> lines;
    while (reader_.takeBlock(lines)) {
        ++blocks;
        for (const std::string& line : lines) {
            InputMessage m;
            if (parseLine(line, m))
                messages.push_back(std::move(m));
        }
    }
    return blocks;
}

// The caller keeps offset between calls. If the system takes 60 of 100 bytes and then would block,
// offset is 60 and the result false; the next call with the same bytes resumes there. MSG_NOSIGNAL
// turns a broken connection into an EPIPE error instead of a SIGPIPE signal.
bool ProtocolConnection::sendSome(const std::string& bytes, std::size_t& offset)
{
    while (offset < bytes.size()) {
        const ssize_t n = ::send(socket_.native_handle(), bytes.data() + offset, bytes.size() - offset,
                                 MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0) {
            offset += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return false;
        throw NetworkError(std::system_category().message(n < 0 ? errno : EPIPE));
    }
    return true;
}

int ProtocolConnection::receiveAvailable(std::vector<InputMessage>& messages)
{
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::recv(socket_.native_handle(), buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            if (!reader_.feed(buffer, static_cast<std::size_t>(n)))
                throw NetworkError("protocol error");
            // A short read means the socket was drained for now, which saves a further call. A
            // full buffer may have more behind it, so the loop goes on.
            if (static_cast<std::size_t>(n) < sizeof buffer)
                break;
            continue;
        }
        if (n == 0)
            throw NetworkError("End of file");
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            break;
        throw NetworkError(std::system_category().message(errno));
    }
    return takeBlocks(messages);
}

void ProtocolConnection::waitReady(bool forWriting, int timeoutMs)
{
    // POLLOUT is requested only on demand: a socket with free buffer space is writable at once and
    // would end each wait immediately. Time-out and interruption also return normally, so
    // returning does not prove readiness.
    pollfd p{socket_.native_handle(), static_cast<short>(POLLIN | (forWriting ? POLLOUT : 0)), 0};
    if (::poll(&p, 1, timeoutMs) < 0 && errno != EINTR)
        throw NetworkError(std::system_category().message(errno));
}

void ProtocolConnection::setSendBufferSize(int bytes)
{
    boost::system::error_code ec;
    socket_.set_option(asio::socket_base::send_buffer_size(bytes), ec);
}

void ProtocolConnection::abort()
{
    // Shutdown wakes a thread blocked on the socket but keeps the descriptor open. The lock and
    // closed_ stop this from hitting a descriptor that close() has released and the system may
    // have reused.
    std::lock_guard<std::mutex> guard(closeLock_);
    if (!closed_)
        ::shutdown(socket_.native_handle(), SHUT_RDWR);
}

void ProtocolConnection::close()
{
    std::lock_guard<std::mutex> guard(closeLock_);
    // Makes repeated calls harmless, as when the destructor follows an explicit close.
    if (closed_)
        return;
    closed_ = true;
    boost::system::error_code ec;
    socket_.shutdown(tcp::socket::shutdown_both, ec);
    socket_.close(ec);
}

} // namespace trenzel

namespace trenzel {

void ProtocolConnection::closeGracefully(int timeoutMs)
{
    boost::system::error_code ec;
    // Ends only the sending side, then discards input until the peer closes, an error occurs or
    // the deadline passes. Closing with unread input can make TCP reset the connection, and the
    // peer could lose the last lines sent.
    socket_.shutdown(tcp::socket::shutdown_send, ec);
    const Clock::time_point deadline = deadlineAfter(timeoutMs);
    char buffer[4096];
    while (!ec && waitReadable(deadline))
        socket_.read_some(asio::buffer(buffer), ec);
    close();
}

} // namespace trenzel
