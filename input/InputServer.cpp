/*
 * Accepts connections on one thread, checks each one's handshake there and turns an accepted one
 * into a Client with its own thread. Client threads swap blocks with their peers and touch only
 * their own two lists. The relay, driven by the Flusher, empties the incoming lists into one
 * common list and queues that list for the clients. Stopping sets a flag that the accept loop
 * reads after each accept, and the destructor then takes the threads down in a fixed order: accept
 * loop, clients, Flusher.
 */
#include "input/InputServer.h"

#include <chrono>
#include <thread>
#include <utility>

#include <boost/asio/ip/tcp.hpp>

#include "config/Config.h"
#include "input/NetworkError.h"
#include "input/Protocol.h"
#include "input/ProtocolConnection.h"
#include "world/Services.h"

namespace trenzel {

namespace asio = boost::asio;
using asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

IServerList* installedList = nullptr;

int millisecondsSince(Clock::time_point t)
{
    // The cast drops fractions, so 1.9 ms counts as 1; the steady clock does not jump when the
    // system time is changed.
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

} // namespace

void setServerList(IServerList* list) { installedList = list; }
IServerList* getServerList() { return installedList; }

// ---- server-list threads ---------------------------------------------------------------------

void InputServer::ListThread::start()
{
    {
        std::lock_guard<std::mutex> guard(selfLock_);
        // Set before launch(), so that the new thread finds the reference when run() looks for it.
        self_ = shared_from_this();
    }
    launch();
    // With no thread to run, nobody would take self_ back, and the object would own itself for
    // good.
    if (!getHandle()) {
        std::lock_guard<std::mutex> guard(selfLock_);
        self_.reset();
    }
}

int InputServer::ListThread::run()
{
    std::shared_ptr<ListThread> keep;
    {
        std::lock_guard<std::mutex> guard(selfLock_);
        // The swap ends the self-reference and moves it to this frame, so the object lives until
        // the work returns even if the server has already let go of it.
        keep.swap(self_);
    }
    if (IServerList* list = getServerList())
        work(*list);
    return 0;
}

// ---- one client --------------------------------------------------------------------------------

InputServer::Client::Client(int playerIndex, std::string name,
                            std::unique_ptr<ProtocolConnection> connection)
    : playerIndex_(playerIndex), name_(std::move(name)), connection_(std::move(connection))
{
}

InputServer::Client::~Client()
{
    // Raised before abort(), so that the loop does not begin another exchange after the
    // interrupted one. The join has to come before the members go, since the thread uses the
    // connection and both lists.
    stopRequested_ = true;
    abort();
    try {
        join();
    } catch (const vesk::Error&) {
        kill();
    }
}

void InputServer::Client::abort() { connection_->abort(); }

int InputServer::Client::run()
{
    try {
        std::vector<InputMessage> out;
        std::vector<InputMessage> in;
        while (!stopRequested_) {
            const Clock::time_point t0 = Clock::now();
            out.clear();
            {
                vesk::ScopedLock lock(outgoingLock_);
                // Takes the whole queue in one short step; the relay can go on queueing while the
                // socket is busy.
                out.swap(outgoing_);
            }
            // Sent even when the list is empty, because the two sides take turns and the peer's
            // block is awaited next.
            connection_->sendBlock(out);
            in.clear();
            connection_->receiveBlocks(in);
            {
                vesk::ScopedLock lock(incomingLock_);
                for (InputMessage& m : in) {
                    // Nobody speaks for another player.
                    m.values[0] = playerIndex_;
                    // The close is still stored below, so the other clients hear of it; the loop
                    // ends after this round.
                    if (m.kind == InputMessage::Close)
                        stopRequested_ = true;
                    incoming_.push_back(std::move(m));
                }
                // The count covers all blocks since the relay last collected, and the block that
                // passes the limit is kept: 4096 waiting messages are allowed, 4097 end the
                // thread.
                if (incoming_.size() > maxIncomingMessages)
                    break;
            }
            // The ping is the time for one send plus the wait for the peer's block. On a very fast
            // link the extra millisecond of sleep below keeps the loop from spinning.
            const int ping = millisecondsSince(t0);
            ping_ = ping;
            if (ping <= 1)
                sleepMs(1);
        }
    } catch (const std::exception&) {
    }
    connection_->close();
    // Set last, after the connection is closed, because the relay may erase the client as soon as
    // it sees this.
    disconnected_ = true;
    return 0;
}

void InputServer::Client::takeIncoming(std::vector<InputMessage>& list)
{
    vesk::ScopedLock lock(incomingLock_);
    list.insert(list.end(), std::make_move_iterator(incoming_.begin()),
                std::make_move_iterator(incoming_.end()));
    incoming_.clear();
}

bool InputServer::Client::queue(const std::vector<InputMessage>& list)
{
    vesk::ScopedLock lock(outgoingLock_);
    // All or nothing: a list that does not fit is refused whole, so a client never gets part of a
    // relay.
    if (outgoing_.size() + list.size() > ProtocolConnection::maxQueuedMessages)
        return false;
    outgoing_.insert(outgoing_.end(), list.begin(), list.end());
    return true;
}

// ---- the relay ---------------------------------------------------------------------------------

int InputServer::Flusher::run()
{
    while (!stopRequested_) {
        const Clock::time_point t0 = Clock::now();
        server_.relay();
        const int elapsed = millisecondsSince(t0);
        // The relay's own time counts towards the interval: after 3 ms of work it sleeps 7, after
        // 12 it goes straight on.
        if (elapsed <= relayIntervalMs)
            sleepMs(relayIntervalMs - elapsed);
    }
    return 0;
}

void InputServer::relay()
{
    vesk::ScopedLock lock(lock_);
    std::vector<InputMessage> list;
    // Everything is collected before anything is queued, so the clients are offered the same list
    // in the same order, by player index and then by arrival. Senders get their own messages back
    // too.
    for (auto& c : clients_)
        c.second->takeIncoming(list);
    for (const InputMessage& m : list)
        if (m.kind == InputMessage::Start) {
            stop(); // the game has begun: nobody else joins
            break;
        }
    for (auto it = clients_.begin(); it != clients_.end();) {
        Client& c = *it->second;
        if (c.isDisconnected()) {
            list.push_back(InputMessage::makeClose(c.getPlayerIndex()));
            // Erasing frees the index for a later client, and continuing from the returned
            // iterator keeps the walk valid.
            it = clients_.erase(it);
            continue;
        }
        if (!c.isLeaving())
            list.push_back(InputMessage::makeClientStatus(c.getPlayerIndex(), c.getPing(), c.getName()));
        ++it;
    }
    for (auto& c : clients_)
        if (!c.second->queue(list))
            c.second->abort(); // its thread ends; the next relay sends its "close"
}

// ---- the server --------------------------------------------------------------------------------

InputServer::InputServer() : requestedPort_(10040), address_("0.0.0.0"), portFromSettings_(true) {}

InputServer::InputServer(std::uint16_t port, std::string address)
    : requestedPort_(port), address_(std::move(address)), portFromSettings_(false)
{
}

InputServer::~InputServer()
{
    // The accept loop must end first, or a handshake could still add a client after the map is
    // cleared.
    stop();
    try {
        join();
    } catch (const vesk::Error&) {
        kill();
    }
    {
        vesk::ScopedLock lock(lock_);
        // The Flusher may still be relaying, hence the lock. Client threads never take lock_, so
        // joining them while holding it does not make them wait for each other.
        clients_.clear();
    }
    if (flusher_) {
        // Ended before the members are destroyed, because its thread calls relay() on this server.
        flusher_->requestStop();
        try {
            flusher_->join();
        } catch (const vesk::Error&) {
            flusher_->kill();
        }
    }
    appender_.reset();
    remover_.reset();
}

void InputServer::publishPort(int port)
{
    {
        std::lock_guard<std::mutex> guard(portLock_);
        port_ = port;
    }
    portKnown_.notify_all();
}

int InputServer::waitUntilListening(int timeoutMs)
{
    std::unique_lock<std::mutex> guard(portLock_);
    // A failure publishes 0, which also ends the wait at once; a port still at -1 after the
    // timeout is returned as 0.
    portKnown_.wait_for(guard, std::chrono::milliseconds(timeoutMs), [this] { return port_ >= 0; });
    return port_ > 0 ? port_ : 0;
}

int InputServer::getClientCount()
{
    vesk::ScopedLock lock(lock_);
    return static_cast<int>(clients_.size());
}

int InputServer::freeIndex() const
{
    int i = 0;
    // Finds the lowest gap: with 0, 1 and 3 taken it gives 2. The caller has checked that fewer
    // than four clients exist, so the result is at most 3.
    while (clients_.count(i))
        ++i;
    return i;
}

void InputServer::stop()
{
    // The relay and the destructor may both come here; only the first caller goes on to wake the
    // loop.
    if (stopping_.exchange(true))
        return;
    int port;
    {
        std::lock_guard<std::mutex> guard(portLock_);
        port = port_;
    }
    if (port <= 0)
        return; // not listening (yet): the loop sees the flag before it accepts
    // The accept loop blocks in accept: one connection of our own wakes it, and it ends
    // without a handshake.
    try {
        const std::string to = address_ == "0.0.0.0" ? "localhost" : address_;
        std::unique_ptr<ProtocolConnection> wake = ProtocolConnection::connect(to, port);
        wake->sendBlock({});
        wake->close();
    } catch (const NetworkError&) {
    }
}

int InputServer::run()
{
    flusher_ = std::make_shared<Flusher>(*this);
    flusher_->launch();
    appender_ = std::make_shared<Appender>();
    appender_->start();

    std::uint16_t port = requestedPort_;
    if (portFromSettings_)
        if (Config* config = Services::getConfig())
            port = config->port();

    tcp::acceptor acceptor(ProtocolConnection::context());
    boost::system::error_code ec;
    // Each step below runs only if those before it succeeded, so a malformed address also ends in
    // publishPort(0).
    const tcp::endpoint endpoint(asio::ip::make_address_v4(address_, ec), port);
    if (!ec)
        acceptor.open(tcp::v4(), ec);
    if (!ec)
        acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec)
        acceptor.bind(endpoint, ec);
    if (!ec)
        acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        publishPort(0);
    } else {
        // Asks the socket rather than using the requested port, which may be 0 for a system-chosen
        // one.
        publishPort(acceptor.local_endpoint().port());
        while (!stopping_) {
            tcp::socket socket(ProtocolConnection::context());
            acceptor.accept(socket, ec);
            // Tested again because accept may have returned only for stop()'s own connection.
            if (stopping_)
                break;
            if (ec) {
                sleepMs(10); // out of descriptors, say: try again shortly
                continue;
            }
            handshake(std::unique_ptr<ProtocolConnection>(new ProtocolConnection(std::move(socket))));
        }
    }
    // Removal starts only when the registration thread is no longer running, so the two do not
    // overlap.
    if (appender_ && !appender_->isRunning()) {
        remover_ = std::make_shared<Remover>();
        remover_->start();
    }
    acceptor.close(ec);
    return 0;
}

void InputServer::handshake(std::unique_ptr<ProtocolConnection> connection)
{
    std::vector<InputMessage> reply;
    std::shared_ptr<Client> client;
    try {
        int version = 0;
        InputMessage m;
        if (!parseHeader(connection->receiveLine(handshakeTimeoutMs), version)) {
            reply.push_back(InputMessage::makeReject("protocol error"));
        } else if (version != protocolVersion) {
            reply.push_back(InputMessage::makeReject("version not matched"));
        } else if (!parseLine(connection->receiveLine(handshakeTimeoutMs), m)) {
            reply.push_back(InputMessage::makeReject("protocol error"));
        } else if (m.kind == InputMessage::Entry) {
            // Held from the count to the insertion, so the free index cannot be changed by a relay
            // in between.
            vesk::ScopedLock lock(lock_);
            // A start relayed during this handshake ended acceptance: the game runs without it.
            if (stopping_)
                return;
            if (clients_.size() < static_cast<std::size_t>(maxClients)) {
                const int index = freeIndex();
                // From here the client owns the connection; a null client below means that it is
                // still held here and only needs its reply.
                client = std::make_shared<Client>(index, m.text, std::move(connection));
                clients_[index] = client;
                reply.push_back(InputMessage::makeAccept(index));
            } else {
                reply.push_back(InputMessage::makeReject("too many players (max: 4players)"));
            }
        } else if (m.kind == InputMessage::Query) {
            // A query is answered without taking a place, so it works on a full server too.
            reply.push_back(InputMessage::makeResponse(
                m.text == "version" ? std::to_string(protocolVersion) : "unknown query"));
        } else {
            reply.push_back(InputMessage::makeReject("protocol error"));
        }
    } catch (const NetworkError&) {
        return; // silent, broken or over a limit: closed without a reply
    }
    if (!client) {
        try {
            connection->sendBlock(reply);
            connection->closeGracefully(500);
        } catch (const NetworkError&) {
        }
        return;
    }
    try {
        // Sent before the thread starts, so the accept is the first block the client gets;
        // whatever the relay queues meanwhile waits in its list.
        client->connection().sendBlock(reply);
    } catch (const NetworkError&) {
        client->markDisconnected(); // the next relay removes it
        return;
    }
    client->launch();
    // run() will never set the flag for a thread that did not start, so it is set here and the
    // next relay removes the client.
    if (!client->getHandle())
        client->markDisconnected();
}

} // namespace trenzel
