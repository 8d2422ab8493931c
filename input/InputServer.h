#pragma once
// The host's input server: accepts up to four clients (the host's own client among them),
// stamps every message with its sender's player index, and every 10 ms sends every client all
// that all clients sent since the last relay, plus a status line per client and a "close" line
// for each client that left.
//
// Threads: the accept loop (run), one thread per client (send a block, wait for the client's,
// in turn), the Flusher (relay every 10 ms) and the short-lived server-list threads. The server
// lock is always taken before a client's list locks, and no lock is held while a socket waits.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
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
    static constexpr int maxClients = 4;
    // How long the accept loop waits for a connection's handshake block.
    static constexpr int handshakeTimeoutMs = 5000;
    static constexpr int relayIntervalMs = 10;
    // Messages one client may send between two relays; past that it counts as lost, so that
    // no client can swamp the others' queues.
    static constexpr std::size_t maxIncomingMessages = 4096;

    // One connected client: its thread sends what the relay queued and receives what the
    // client sent, in turn.
    class Client : public vesk::Thread {
    public:
        Client(int playerIndex, std::string name, std::unique_ptr<ProtocolConnection> connection);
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
        ProtocolConnection& connection() { return *connection_; }

        // Moves what it received to the end of the list.
        void takeIncoming(std::vector<InputMessage>& list);
        // False when too much waits for it already (it reads nothing): then it is lost.
        bool queue(const std::vector<InputMessage>& list);
        void markDisconnected() { disconnected_ = true; }
        void abort();

    private:
        const int playerIndex_;
        const std::string name_;
        std::unique_ptr<ProtocolConnection> connection_;
        vesk::Mutex incomingLock_;
        std::vector<InputMessage> incoming_;
        vesk::Mutex outgoingLock_;
        std::vector<InputMessage> outgoing_;
        std::atomic<bool> stopRequested_{false};
        std::atomic<bool> disconnected_{false};
        std::atomic<int> ping_{0};
    };

    // Relays every 10 ms until stopped.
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
    void handshake(std::unique_ptr<ProtocolConnection> connection);
    int freeIndex() const; // under the lock
    void publishPort(int port);

    std::uint16_t requestedPort_;
    std::string address_;
    bool portFromSettings_;

    std::atomic<bool> stopping_{false};
    vesk::Mutex lock_;
    std::map<int, std::shared_ptr<Client>> clients_;
    std::shared_ptr<Flusher> flusher_;
    std::shared_ptr<ListThread> appender_;
    std::shared_ptr<ListThread> remover_;

    std::mutex portLock_;
    std::condition_variable portKnown_;
    int port_ = -1; // -1 before listening, 0 when it failed
};

} // namespace trenzel
