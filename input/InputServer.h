#pragma once
// The host's input server: accepts up to four clients (the host's own client among them),
// stamps every message with its sender's player index, and as soon as messages arrive (every
// 10 ms when none do) sends every client all that all clients sent since the last relay, a
// "close" line for each client that left, and every 10 ms a status line per client.
//
// Threads: the accept loop (run), one short-lived thread per connection in its handshake, one
// thread per client (send a block, wait for the client's, in turn, never blocking on either),
// the Flusher (the relay) and the short-lived server-list threads. The server lock is
// always taken before a client's list locks, and no lock is held while a socket waits.
//
// No peer can stop the others: a silent connection holds only its own handshake thread, a
// client that takes nothing of what is sent to it, or sends nothing, is dropped once what waits
// for it is a few seconds old, and a client past a limit on what it sends is dropped with what
// it sent since the last relay. A dropped client leaves as one whose connection was lost.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "input/IInputServer.h"
#include "input/InputMessage.h"
#include "vesk/Thread.h"

namespace trenzel {

class ProtocolConnection;

// What the web server list does for a host (registration when its server starts, removal when
// it stops accepting). The online services install it; without one the host is not listed.
class IServerList {
public:
    virtual ~IServerList() = default;
    // Each runs on its own short-lived thread and may take its time; failures are silent.
    virtual void registerHost() = 0;
    virtual void unregisterHost() = 0;
};
void setServerList(IServerList* list); // not owned; outlives every server
IServerList* getServerList();

class InputServer : public IInputServer {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr int maxClients = 4;
    // How long a connection has for its whole handshake block.
    static constexpr int handshakeTimeoutMs = 5000;
    // Connections in their handshake at once; the next one closes the oldest of them, so that a
    // flood of silent connections cannot keep a real joiner out.
    static constexpr std::size_t maxPendingHandshakes = 16;
    static constexpr int relayIntervalMs = 10;
    // Relays woken by arrivals keep this far apart, so that a client that sends block after
    // block cannot make the relay run without pause; the status lines go out with the timed
    // relays only.
    static constexpr int minRelayGapUs = 500;
    // Messages one client may send between two relays; past that it counts as lost, so that
    // no client can swamp the others' queues.
    static constexpr std::size_t maxIncomingMessages = 4096;
    // "input" lines of one client in one relay interval (10 ms). An honest machine sends one per frame and can
    // run at most a start delay (600 frames at most) ahead of the slowest; twice that is
    // generous.
    static constexpr long maxWordsPerRelay = 1200;
    // Its other lines in one interval (chat, pause, resume, start, end, close): a person types or
    // clicks them, a few a second at most. Past it, a chat flood would reach every machine.
    // "state" lines are not among them: they come with the frames, and are held to those below.
    static constexpr long maxOtherMessagesPerRelay = 64;
    // "state" lines: a machine sends one after every stateLineInterval-th frame, and a frame
    // needs its word first, so an honest client has sent at least that many words per state
    // line. One spare allows for a peer that sends the line before the word.
    static constexpr long spareStateLines = 1;
    // How far a client's words may run ahead of the fewest of any other playing client. Held
    // below the clients' own limit on a stream's lead (3,600, less a delay of up to 600), so an
    // honest client never sees a stream it must give up on.
    static constexpr long maxWordsAhead = 2400;
    // Age of the oldest message waiting for a client: it has taken nothing (or sent nothing)
    // for that long, and is dropped rather than let the others wait for its words.
    static constexpr int maxBacklogMs = 3000;
    // The kernel's send buffer of a client connection: what a client that reads nothing lets
    // pile up there (a few seconds of a four-player relay) before its backlog grows.
    static constexpr int sendBufferBytes = 16384;

    // Wakes a waiting thread early: the Flusher when a client's messages came in, a client's
    // thread when the relay queued something for it.
    class Wake {
    public:
        void notify();
        // Returns once notified (since the last return) or after ms.
        void waitFor(std::chrono::microseconds time);

    private:
        std::mutex lock_;
        std::condition_variable signal_;
        bool notified_ = false;
    };

    // One connected client: its thread sends what the relay queued and receives what the
    // client sent, in turn.
    class Client : public vesk::Thread {
    public:
        // relayWake (not owned, outlives the client) is told when the client's messages arrive.
        Client(int playerIndex, std::string name, std::unique_ptr<ProtocolConnection> connection,
               Wake* relayWake = nullptr);
        // Stops the thread (waking it from its read) and waits for it.
        ~Client() override;
        int run() override;

        int getPlayerIndex() const { return playerIndex_; }
        const std::string& getName() const { return name_; }
        int getPing() const { return ping_; }
        // The thread has ended (or never began).
        bool isDisconnected() const { return disconnected_; }
        // It sent "close": its thread is ending and it is no longer reported.
        bool isLeaving() const { return stopRequested_; }
        // It passed a limit: nothing more of it is relayed, and the next relay reports it gone.
        bool isDropped() const { return dropped_; }
        ProtocolConnection& connection() { return *connection_; }

        // Moves what it received to the end of the list (nothing once it is dropped).
        void takeIncoming(std::vector<InputMessage>& list);
        // False when too much waits for it already, or for too long (it reads nothing, or sends
        // nothing): then it is to be dropped.
        bool queue(const std::vector<InputMessage>& list, Clock::time_point now);
        void markDisconnected() { disconnected_ = true; }
        void abort();
        // Ends it as a lost connection and discards what it sent since the last relay.
        void drop();
        // Counts what it sent into the current window of the limits (a new one when newWindow);
        // false once past one of them (the relay's, under the server lock).
        bool countInWindow(long words, long others, bool newWindow);
        // The "input" lines relayed from it so far (the relay's, under the server lock).
        long relayedWords() const { return relayedWords_; }
        void addRelayedWords(long n) { relayedWords_ += n; }
        long relayedStates() const { return relayedStates_; }
        void addRelayedStates(long n) { relayedStates_ += n; }

    private:
        const int playerIndex_;
        const std::string name_;
        std::unique_ptr<ProtocolConnection> connection_;
        Wake* relayWake_;
        // Told when the relay queued messages for it.
        Wake outgoingWake_;
        vesk::Mutex incomingLock_;
        std::vector<InputMessage> incoming_;
        vesk::Mutex outgoingLock_;
        std::vector<InputMessage> outgoing_;
        Clock::time_point outgoingSince_; // when the oldest message of outgoing_ was queued
        std::atomic<bool> stopRequested_{false};
        std::atomic<bool> disconnected_{false};
        std::atomic<bool> dropped_{false};
        std::atomic<int> ping_{0};
        long relayedWords_ = 0;
        long relayedStates_ = 0;
        long windowWords_ = 0;
        long windowOthers_ = 0;
    };

    // Relays as soon as a client's messages arrive (but not within minRelayGapUs of the last
    // relay), and every 10 ms when none do, until stopped.
    class Flusher : public vesk::Thread {
    public:
        explicit Flusher(InputServer& server) : server_(server) {}
        int run() override;
        void requestStop() { stopRequested_ = true; }

    private:
        InputServer& server_;
        std::atomic<bool> stopRequested_{false};
    };

    // The server-list threads; released without waiting, so each keeps itself alive while its
    // body runs.
    class ListThread : public vesk::Thread, public std::enable_shared_from_this<ListThread> {
    public:
        void start();
        int run() override;

    protected:
        virtual void work(IServerList& list) = 0;

    private:
        std::mutex selfLock_;
        std::shared_ptr<ListThread> self_;
    };
    class Appender : public ListThread {
    protected:
        void work(IServerList& list) override { list.registerHost(); }
    };
    class Remover : public ListThread {
    protected:
        void work(IServerList& list) override { list.unregisterHost(); }
    };

    // Listens on the "port" setting (10040 without settings) on every IPv4 address.
    InputServer();
    // Listens on this port (0: one the system picks) and address.
    InputServer(std::uint16_t port, std::string address);
    // stop(), waits for the accept loop, disconnects every client, then stops the Flusher.
    ~InputServer() override;

    // The accept loop; launch() starts it.
    int run() override;
    void relay() override;
    // Ends acceptance (once): wakes the blocking accept with a connection of its own.
    void stop();

    // The port once the server listens; 0 when listening failed or the time ran out first.
    int waitUntilListening(int timeoutMs);
    bool isStopping() const { return stopping_; }
    int getClientCount();

private:
    // One connection in its handshake, on a thread of its own.
    struct Pending {
        ProtocolConnection* connection; // null once handed to a client; under pendingLock_
        std::thread thread;
        std::atomic<bool> done{false};
    };

    void startHandshake(std::unique_ptr<ProtocolConnection> connection);
    void handshake(std::unique_ptr<ProtocolConnection> connection, Pending& pending);
    // Joins the handshake threads that have ended; every one when all is true (after aborting
    // their connections).
    void reapHandshakes(bool all);
    int freeIndex() const; // under the lock
    void publishPort(int port);

    std::uint16_t requestedPort_;
    std::string address_;
    bool portFromSettings_;

    std::atomic<bool> stopping_{false};
    Wake relayWake_;
    vesk::Mutex lock_;
    Clock::time_point lastStatus_{}; // under lock_
    std::map<int, std::shared_ptr<Client>> clients_;
    std::shared_ptr<Flusher> flusher_;
    std::shared_ptr<ListThread> appender_;
    std::shared_ptr<ListThread> remover_;

    std::mutex pendingLock_;
    std::list<std::unique_ptr<Pending>> pending_; // oldest first

    std::mutex portLock_;
    std::condition_variable portKnown_;
    int port_ = -1; // -1 before listening, 0 when it failed
};

} // namespace trenzel
