/*
 * Accepts connections, runs each handshake on its own thread and turns those that ask to enter
 * into Client objects. Messages go from a client's socket into its incoming_ list; relay()
 * collects and checks these lists under lock_, joins them into one list and appends that to each
 * remaining client's outgoing_, from which the client's thread forms its next block. Wake objects
 * cut the waits short on both sides. Dropping a client only marks it and aborts its connection;
 * the entry leaves clients_ in a later step of relay(), or when the server is destroyed.
 */
#include "input/InputServer.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <thread>
#include <utility>

#include <boost/asio/ip/tcp.hpp>

#include "config/Config.h"
#include "input/NetworkError.h"
#include "input/Protocol.h"
#include "input/ProtocolConnection.h"

namespace trenzel {

namespace asio = boost::asio;
using asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

IServerList* installedList = nullptr;

// Fractions are cut off, so 1.9 ms gives 1 and the ping <= 1 test in Client::run() takes in
// exchanges of just under 2 ms.
int millisecondsSince(Clock::time_point t)
{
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
        // The self-reference must be in place before launch(), because run() may begin before
        // launch() returns and takes it from here.
        self_ = shared_from_this();
    }
    launch();
    // If no thread came up, run() will never take self_, and the object would keep itself alive
    // for good; the reference is cleared here instead.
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
        // Moves the self-reference onto this thread's stack: the object outlives its owner's
        // reset() while work() runs, and is let go when run() returns.
        keep.swap(self_);
    }
    if (IServerList* list = getServerList())
        work(*list);
    return 0;
}

// ---- one client --------------------------------------------------------------------------------

void InputServer::Wake::notify()
{
    {
        std::lock_guard<std::mutex> guard(lock_);
        // The flag remembers a notification that comes while nobody waits, so the next waitFor()
        // returns at once. Several notifications before one wait count as one.
        notified_ = true;
    }
    signal_.notify_one();
}

void InputServer::Wake::waitFor(std::chrono::microseconds time)
{
    std::unique_lock<std::mutex> guard(lock_);
    // The predicate guards against spurious wake-ups and is tested before sleeping, so an earlier
    // notify() is not lost.
    signal_.wait_for(guard, time, [this] { return notified_; });
    notified_ = false;
}

InputServer::Client::Client(int playerIndex, std::string name,
                            std::unique_ptr<ProtocolConnection> connection, Wake* relayWake)
    : playerIndex_(playerIndex), name_(std::move(name)), connection_(std::move(connection)),
      relayWake_(relayWake)
{
}

InputServer::Client::~Client()
{
    // The thread has to end here, while the members that run() uses still exist; the base class
    // destructor would be too late. The flag ends the loop, and abort() cuts its socket wait
    // short.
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
    // One exchange: write a block of what the relay queued, then wait for the client's block.
    // The socket never blocks this thread, so the client's words keep coming in while a write
    // to it waits for room, and the relay sees how old what waits for it is.
    try {
        std::vector<InputMessage> out;
        std::vector<InputMessage> in;
        std::string block;
        std::size_t written = 0;
        bool writing = false;
        bool answered = true; // the client sends its first block without waiting for ours
        Clock::time_point t0 = Clock::now();
        while (!stopRequested_) {
            // A new block starts only when the last one is fully written and the client has
            // answered it. Until then outgoing_ is left to grow, and that is how queue() notices a
            // client that neither reads nor replies.
            if (!writing && answered) {
                t0 = Clock::now();
                out.clear();
                {
                    vesk::ScopedLock lock(outgoingLock_);
                    // The swap keeps the lock short and leaves outgoing_ empty, so the age that
                    // queue() measures starts anew with the next message.
                    out.swap(outgoing_);
                }
                block = formatBlock(out);
                written = 0;
                writing = true;
                answered = false;
            }
            // written holds the position in the block between calls, so a partial write goes on
            // where it stopped; it returns to 0 only with a new block.
            if (writing && connection_->sendSome(block, written))
                writing = false;
            in.clear();
            if (connection_->receiveAvailable(in) > 0)
                answered = true;
            if (!in.empty()) {
                bool flood;
                {
                    vesk::ScopedLock lock(incomingLock_);
                    // The limit covers what still waits plus the new messages: 4000 waiting and 97
                    // new make 4097, which is over 4096. The loop below then stores none of them.
                    flood = incoming_.size() + in.size() > maxIncomingMessages;
                    for (std::size_t i = 0; !flood && i < in.size(); ++i) {
                        InputMessage& m = in[i];
                        // Nobody speaks for another player.
                        m.values[0] = playerIndex_;
                        // The message is still stored, so the relay can pass the "close" on, while
                        // the flag ends this loop and makes isLeaving() true.
                        if (m.kind == InputMessage::Close)
                            stopRequested_ = true;
                        incoming_.push_back(std::move(m));
                    }
                }
                if (flood) {
                    drop();
                    break;
                }
                if (relayWake_)
                    relayWake_->notify();
            }
            if (!writing && answered) {
                // The ping runs from forming the block until it is written and answered, so it
                // includes the time the client takes to reply.
                const int ping = millisecondsSince(t0);
                ping_ = ping;
                // The next block waits a moment for something to say, so that an idle exchange
                // does not spin; a relay for this client ends the wait.
                if (ping <= 1) {
                    bool empty;
                    {
                        vesk::ScopedLock lock(outgoingLock_);
                        empty = outgoing_.empty();
                    }
                    if (empty)
                        outgoingWake_.waitFor(std::chrono::milliseconds(1));
                }
                continue;
            }
            // abort() wakes this (the socket reads its end); the time-out only bounds a stop
            // asked for without one.
            connection_->waitReady(writing, 50);
        }
    } catch (const std::exception&) {
    }
    // disconnected_ is set last, after the socket is closed, on the normal path and after an
    // exception alike; relay() takes it as the sign to erase the client.
    connection_->close();
    disconnected_ = true;
    return 0;
}

void InputServer::Client::drop()
{
    {
        vesk::ScopedLock lock(incomingLock_);
        // Set under the same lock that takeIncoming() holds, so once this returns nothing more is
        // taken from the client, even if its thread still adds a message. The abort follows
        // outside the lock.
        dropped_ = true;
        incoming_.clear();
    }
    abort();
}

bool InputServer::Client::countInWindow(long words, long others, bool newWindow)
{
    // The reset comes before the addition, so the messages of the timed relay belong to the new
    // window. With 700 words there and 600 in a later relay of the same window the sum is 1300,
    // over the limit of 1200, and the result is false.
    if (newWindow)
        windowWords_ = windowOthers_ = 0;
    windowWords_ += words;
    windowOthers_ += others;
    return windowWords_ <= maxWordsPerRelay && windowOthers_ <= maxOtherMessagesPerRelay;
}

void InputServer::Client::takeIncoming(std::vector<InputMessage>& list)
{
    vesk::ScopedLock lock(incomingLock_);
    if (dropped_)
        return;
    list.insert(list.end(), std::make_move_iterator(incoming_.begin()),
                std::make_move_iterator(incoming_.end()));
    incoming_.clear();
}

bool InputServer::Client::queue(const std::vector<InputMessage>& list, Clock::time_point now)
{
    vesk::ScopedLock lock(outgoingLock_);
    // The list is taken whole or not at all, so a client never gets part of a relay.
    if (outgoing_.size() + list.size() > ProtocolConnection::maxQueuedMessages)
        return false;
    // Only an empty backlog sets the time; later additions leave it alone, so it tells the age of
    // the oldest message and not of the newest.
    if (outgoing_.empty())
        outgoingSince_ = now;
    else if (now - outgoingSince_ > std::chrono::milliseconds(maxBacklogMs))
        return false;
    outgoing_.insert(outgoing_.end(), list.begin(), list.end());
    if (!list.empty())
        outgoingWake_.notify();
    return true;
}

// ---- the relay ---------------------------------------------------------------------------------

int InputServer::Flusher::run()
{
    using std::chrono::microseconds;
    while (!stopRequested_) {
        const Clock::time_point t0 = Clock::now();
        server_.relay();
        // Until something arrives, or the interval is over.
        const auto until = t0 + std::chrono::milliseconds(relayIntervalMs);
        // The time the relay took counts towards the interval: after a relay of 2 ms the wait is 8
        // ms at most. A notification that came during the relay ends the wait at once.
        const Clock::time_point now = Clock::now();
        if (now < until)
            server_.relayWake_.waitFor(std::chrono::duration_cast<microseconds>(until - now));
        const auto gapEnd = t0 + microseconds(minRelayGapUs);
        const Clock::time_point woken = Clock::now();
        // Holds back a relay that was woken early: woken 200 us after t0, it sleeps another 300
        // us, and what arrives meanwhile goes out with it.
        if (woken < gapEnd)
            std::this_thread::sleep_for(gapEnd - woken);
    }
    return 0;
}

void InputServer::relay()
{
    vesk::ScopedLock lock(lock_);
    const Clock::time_point now = Clock::now();
    // What each client sent since the last relay, and its words among it.
    struct Batch {
        Client* client;
        std::vector<InputMessage> messages;
        long words = 0;
        long states = 0;
        long others = 0;
    };
    // The timed relays (every 10 ms) carry the status lines and begin a new window for the
    // limits on what a client sends; the relays that arrivals wake in between count within it,
    // so the limits stay what they are per 10 ms however often arrivals wake the relay.
    const bool status = now - lastStatus_ >= std::chrono::milliseconds(relayIntervalMs) -
                                                 std::chrono::microseconds(minRelayGapUs);
    // The threshold is 9.5 ms, the interval less the minimum gap, so a relay that comes slightly
    // early still counts as the timed one.
    if (status)
        lastStatus_ = now;
    std::vector<Batch> batches;
    for (auto& c : clients_) {
        // The plain pointer is good while lock_ is held and the client is in clients_; entries are
        // erased only after the last loop over the batches.
        Batch b{c.second.get(), {}};
        b.client->takeIncoming(b.messages);
        for (const InputMessage& m : b.messages) {
            if (m.kind == InputMessage::Input)
                ++b.words;
            else if (m.kind == InputMessage::State)
                ++b.states;
            else
                ++b.others;
        }
        // Both totals run over the whole connection and include this batch. The division below
        // rounds down, so a client with fewer words than one interval may have sent one state line
        // in all, and a second one drops it.
        const long words = b.client->relayedWords() + b.words;
        const long states = b.client->relayedStates() + b.states;
        if (!b.client->countInWindow(b.words, b.others, status) ||
            states > words / stateLineInterval + spareStateLines)
            b.client->drop();
        batches.push_back(std::move(b));
    }
    // In lockstep no honest client runs far ahead of the slowest one still playing; one that
    // does floods every machine's copy of its stream.
    const auto playing = [](const Client& c) { return !c.isDropped() && !c.isDisconnected() && !c.isLeaving(); };
    for (Batch& b : batches) {
        if (b.client->isDropped())
            continue;
        // -1 means that no other client is playing, and then the lead is not limited. With the
        // fewest at 1000 words, a client at 3400 stays and one at 3401 is dropped.
        long fewest = -1;
        for (const Batch& o : batches)
            if (&o != &b && playing(*o.client)) {
                const long words = o.client->relayedWords() + o.words;
                fewest = fewest < 0 ? words : std::min(fewest, words);
            }
        if (fewest >= 0 && b.client->relayedWords() + b.words > fewest + maxWordsAhead)
            b.client->drop();
    }
    std::vector<InputMessage> list;
    for (Batch& b : batches) {
        if (b.client->isDropped())
            continue;
        // Counted only once the batch has passed the checks above; those add the batch's own
        // counts to these totals themselves.
        b.client->addRelayedWords(b.words);
        b.client->addRelayedStates(b.states);
        // Batches follow the order of clients_, which is by player index, and each client's
        // messages keep their own order. As all clients are queued this one list, they see the
        // same sequence.
        list.insert(list.end(), std::make_move_iterator(b.messages.begin()),
                    std::make_move_iterator(b.messages.end()));
    }
    for (const InputMessage& m : list)
        if (m.kind == InputMessage::Start) {
            // lock_ is held here, and handshake() tests stopping_ under the same lock, so no
            // client can enter between this call and the end of the relay.
            stop(); // the game has begun: nobody else joins
            break;
        }
    for (auto it = clients_.begin(); it != clients_.end();) {
        Client& c = *it->second;
        if (c.isDisconnected() || c.isDropped()) {
            list.push_back(InputMessage::makeClose(c.getPlayerIndex()));
            // When this is the last reference, the destructor joins the client's thread with lock_
            // held. That cannot deadlock, since Client::run() does not take the server lock.
            it = clients_.erase(it);
            continue;
        }
        if (status && !c.isLeaving())
            list.push_back(InputMessage::makeClientStatus(c.getPlayerIndex(), c.getPing(), c.getName()));
        ++it;
    }
    // The sender gets its own messages back too. Clients removed above are no longer in the map,
    // so their "close" reaches only those who remain.
    for (auto& c : clients_)
        if (!c.second->queue(list, now))
            c.second->drop(); // the next relay sends its "close"
}

// ---- the server --------------------------------------------------------------------------------

InputServer::InputServer() : requestedPort_(10040), address_("0.0.0.0"), portFromSettings_(true) {}

InputServer::InputServer(std::uint16_t port, std::string address)
    : requestedPort_(port), address_(std::move(address)), portFromSettings_(false)
{
}

InputServer::~InputServer()
{
    // The order matters: once the accept loop has ended, no new handshake can begin and run() no
    // longer touches the members used below.
    stop();
    try {
        join();
    } catch (const vesk::Error&) {
        kill();
    }
    // Handshake threads can add to clients_, so they must be finished before it is cleared.
    reapHandshakes(true);
    {
        vesk::ScopedLock lock(lock_);
        clients_.clear();
    }
    // Stopped after the clients, whose threads still notify relayWake_. The Flusher may relay in
    // the meantime, but finds an empty map; it sees the request after its current wait, 10 ms at
    // most.
    if (flusher_) {
        flusher_->requestStop();
        try {
            flusher_->join();
        } catch (const vesk::Error&) {
            flusher_->kill();
        }
    }
    // Releases the threads without waiting for them; one that is still working holds its own
    // reference.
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
    // Any published value ends the wait, also the 0 of a failed start, so a failure is reported
    // without using up the time-out.
    portKnown_.wait_for(guard, std::chrono::milliseconds(timeoutMs), [this] { return port_ >= 0; });
    return port_ > 0 ? port_ : 0;
}

int InputServer::getClientCount()
{
    // Clients that are lost or dropped still count until the next relay erases them.
    vesk::ScopedLock lock(lock_);
    return static_cast<int>(clients_.size());
}

int InputServer::freeIndex() const
{
    // The lowest index not in use: with 0, 1 and 3 taken it is 2. The caller first checks that
    // there are fewer than maxClients, so the result stays below that number.
    int i = 0;
    while (clients_.count(i))
        ++i;
    return i;
}

void InputServer::stop()
{
    // Only the first call goes on; relay() and the destructor may both call this. The flag is set
    // before the port is read, while run() publishes the port before testing the flag, so either
    // this call sees the port or the loop sees the flag.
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
    // Started before the port opens, so the relay is already running when the first client enters.
    flusher_ = std::make_shared<Flusher>(*this);
    flusher_->launch();
    appender_ = std::make_shared<Appender>();
    appender_->start();

    std::uint16_t port = requestedPort_;
    // Without settings the port given by the constructor stays, which is 10040 for the default
    // one.
    if (portFromSettings_)
        if (Config* config = currentConfig())
            port = config->port();

    tcp::acceptor acceptor(ProtocolConnection::context());
    boost::system::error_code ec;
    // Each step runs only if those before it succeeded, so ec still holds the first error at the
    // end, be it a malformed address or a port in use.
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
        // The port is read back from the socket because a request for port 0 lets the system
        // choose. This must come before the loop, as stop() needs the port to wake accept().
        publishPort(acceptor.local_endpoint().port());
        while (!stopping_) {
            tcp::socket socket(ProtocolConnection::context());
            acceptor.accept(socket, ec);
            // Tested before ec and before any handshake, so the connection that stop() makes is
            // discarded here.
            if (stopping_)
                break;
            if (ec) {
                sleepMs(10); // out of descriptors, say: try again shortly
                continue;
            }
            // Ended handshake threads are joined whenever a new connection arrives, so they do not
            // pile up while the server runs.
            reapHandshakes(false);
            startHandshake(std::unique_ptr<ProtocolConnection>(new ProtocolConnection(std::move(socket))));
        }
    }
    if (appender_ && !appender_->isRunning()) {
        remover_ = std::make_shared<Remover>();
        remover_->start();
    }
    acceptor.close(ec);
    return 0;
}

void InputServer::startHandshake(std::unique_ptr<ProtocolConnection> connection)
{
    std::lock_guard<std::mutex> guard(pendingLock_);
    std::size_t waiting = 0;
    // Entries without a connection were handed over, aborted or finished and only wait to be
    // joined, so they do not count towards the limit.
    for (const auto& p : pending_)
        if (p->connection)
            ++waiting;
    // The list runs from oldest to newest: with 16 waiting, the first is aborted, 15 remain and
    // the new one makes 16 again.
    for (auto it = pending_.begin(); waiting >= maxPendingHandshakes && it != pending_.end(); ++it)
        if ((*it)->connection) {
            (*it)->connection->abort(); // its thread ends at once and is joined later
            (*it)->connection = nullptr;
            --waiting;
        }
    pending_.push_back(std::make_unique<Pending>());
    Pending& pending = *pending_.back();
    pending.connection = connection.get();
    try {
        // release() takes effect before the thread is created, so if creation fails the connection
        // is reachable only through pending.connection. The reference to pending stays good
        // because the list holds each entry by pointer, even when it is spliced elsewhere.
        pending.thread = std::thread([this, &pending, c = connection.release()]() mutable {
            handshake(std::unique_ptr<ProtocolConnection>(c), pending);
            pending.done = true;
        });
    } catch (const std::system_error&) {
        // No thread to be had: the connection goes, the server stays.
        delete pending.connection;
        pending_.pop_back();
    }
}

void InputServer::reapHandshakes(bool all)
{
    // Entries are moved here under the lock and joined without it: a handshake thread takes
    // pendingLock_ in handOver() before it ends, so joining with the lock held could wait forever.
    std::list<std::unique_ptr<Pending>> ended;
    {
        std::lock_guard<std::mutex> guard(pendingLock_);
        for (auto it = pending_.begin(); it != pending_.end();) {
            if (all && (*it)->connection) {
                (*it)->connection->abort();
                (*it)->connection = nullptr;
            }
            if (all || (*it)->done) {
                // The next position is taken first, because after the splice the iterator belongs
                // to the other list.
                auto next = std::next(it);
                ended.splice(ended.end(), pending_, it);
                it = next;
            } else {
                ++it;
            }
        }
    }
    for (auto& p : ended)
        if (p->thread.joinable())
            p->thread.join();
}

void InputServer::handshake(std::unique_ptr<ProtocolConnection> connection, Pending& pending)
{
    // The connection belongs to this thread until it is handed to a client; the accept loop may
    // abort it until then.
    const auto handOver = [&] {
        // Under the lock the accept loop either aborts the connection before this or finds null
        // after it, so it never uses a pointer to a connection that is already gone.
        std::lock_guard<std::mutex> guard(pendingLock_);
        pending.connection = nullptr;
    };
    // One deadline covers both lines: if the header takes 4 seconds, the next line has 1 second
    // left.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(handshakeTimeoutMs);
    std::vector<InputMessage> reply;
    std::shared_ptr<Client> client;
    try {
        int version = 0;
        InputMessage m;
        if (!parseHeader(connection->receiveLineBy(deadline), version)) {
            reply.push_back(InputMessage::makeReject("protocol error"));
        } else if (version != protocolVersion) {
            reply.push_back(InputMessage::makeReject("version not matched"));
        } else if (!parseLine(connection->receiveLineBy(deadline), m)) {
            reply.push_back(InputMessage::makeReject("protocol error"));
        } else if (m.kind == InputMessage::Entry) {
            // Held from the test of stopping_ until the client is in the map, so two joiners
            // cannot get the same index or exceed maxClients together. handOver() takes
            // pendingLock_ inside it; that order must not be reversed elsewhere.
            vesk::ScopedLock lock(lock_);
            // A start relayed during this handshake ended acceptance: the game runs without it.
            if (stopping_) {
                handOver();
                return;
            }
            if (clients_.size() < static_cast<std::size_t>(maxClients)) {
                const int index = freeIndex();
                // Must come before the move, since from then on the client owns the connection and
                // may destroy it.
                handOver();
                connection->setSendBufferSize(sendBufferBytes);
                client = std::make_shared<Client>(index, m.text, std::move(connection), &relayWake_);
                clients_[index] = client;
                reply.push_back(InputMessage::makeAccept(index));
            } else {
                reply.push_back(InputMessage::makeReject("too many players (max: 4players)"));
            }
        } else if (m.kind == InputMessage::Query) {
            reply.push_back(InputMessage::makeResponse(
                m.text == "version" ? std::to_string(protocolVersion) : "unknown query"));
        } else {
            reply.push_back(InputMessage::makeReject("protocol error"));
        }
    } catch (const NetworkError&) {
        handOver();
        return; // silent, broken or over a limit: closed without a reply
    }
    if (!client) {
        try {
            connection->sendBlock(reply);
            connection->closeGracefully(500);
        } catch (const NetworkError&) {
        }
        handOver();
        return;
    }
    try {
        // Sent before the client's thread starts, so "accept" is the first block on the
        // connection. The client is already in clients_, and what the relay queues for it
        // meanwhile waits in outgoing_.
        client->connection().sendBlock(reply);
    } catch (const NetworkError&) {
        client->markDisconnected(); // the next relay removes it
        return;
    }
    client->launch();
    // Without a thread nobody would set disconnected_, and the entry would keep its place; marking
    // it lets the next relay remove it.
    if (!client->getHandle())
        client->markDisconnected();
}

} // namespace trenzel
