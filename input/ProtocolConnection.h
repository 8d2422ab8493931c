#pragma once
// One TCP connection of network play, used synchronously by one thread (its owner): blocks out,
// lines and blocks in. abort() is the only call another thread may make; it wakes the owner
// from a blocking read or write, which then fails as a lost connection.

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <boost/asio/ip/tcp.hpp>

#include "input/BlockReader.h"
#include "input/InputMessage.h"

namespace trenzel {

class ProtocolConnection {
public:
    // Messages waiting to be sent to one peer. A peer that reads nothing while this many pile
    // up for it counts as lost; it stays below the reader's pending limit on the other side.
    static constexpr std::size_t maxQueuedMessages = 32768;

    // Takes an open socket (accepted or connected); sets TCP_NODELAY.
    explicit ProtocolConnection(boost::asio::ip::tcp::socket socket);
    ~ProtocolConnection();
    ProtocolConnection(const ProtocolConnection&) = delete;
    ProtocolConnection& operator=(const ProtocolConnection&) = delete;

    // Resolves host and port (the port as decimal text, IPv4) and tries the addresses in turn.
    // NetworkError with the system's text for the last failure.
    static std::unique_ptr<ProtocolConnection> connect(const std::string& host, int port);

    // The context that every socket of network play belongs to; it never runs, since all use
    // is synchronous.
    static boost::asio::io_context& context();

    // Every send and receive raises NetworkError when the connection is lost, the peer passes a
    // limit of the reader, or a time-out (in ms; negative waits for ever) runs out.
    void send(const std::string& bytes);
    void sendBlock(const std::vector<InputMessage>& messages) { send(formatBlockOf(messages)); }
    std::string receiveLine(int timeoutMs = -1);
    // The same with a deadline shared by several calls (a whole handshake).
    std::string receiveLineBy(std::chrono::steady_clock::time_point deadline);
    // Waits for a complete block and takes it with every further complete one already here;
    // appends the messages of their lines in order. Lines that are no message are skipped.
    void receiveBlocks(std::vector<InputMessage>& messages, int timeoutMs = -1);

    // Without blocking, for a thread that serves one peer and must keep reading while the peer
    // does not take what is written (see InputServer::Client). sendSome writes what the socket
    // takes of bytes from offset on and advances offset; true once all is written.
    // receiveAvailable reads what has arrived and appends the messages of every complete block;
    // it returns the number of blocks taken. Both raise NetworkError as the blocking calls do.
    bool sendSome(const std::string& bytes, std::size_t& offset);
    int receiveAvailable(std::vector<InputMessage>& messages);
    // Waits until the socket is readable, or writable when asked, or the time-out ran out.
    void waitReady(bool forWriting, int timeoutMs);
    // The kernel's send buffer: what a peer that reads nothing lets pile up before writes stall.
    void setSendBufferSize(int bytes);

    // Any thread: ends the connection's reads and writes (shutdown), the socket stays open
    // until its owner closes it.
    void abort();
    void close();
    // Ends sending, reads and drops what the peer still sends until it closes or the time-out
    // runs out, then closes: a refused peer reads the refusal before the connection goes.
    void closeGracefully(int timeoutMs);

private:
    using Clock = std::chrono::steady_clock;
    static Clock::time_point deadlineAfter(int timeoutMs);
    static std::string formatBlockOf(const std::vector<InputMessage>& messages);
    // Waits until the socket is readable or the deadline passed (false).
    bool waitReadable(Clock::time_point deadline);
    // Reads once (at least one byte) into the reader.
    void readSome(Clock::time_point deadline);
    // Appends the messages of every complete block in the reader; the number of blocks.
    int takeBlocks(std::vector<InputMessage>& messages);

    boost::asio::ip::tcp::socket socket_;
    BlockReader reader_;
    // Keeps abort() from shutting down a descriptor that close() is handing back.
    std::mutex closeLock_;
    bool closed_ = false;
};

} // namespace trenzel
