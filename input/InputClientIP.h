#pragma once
// The network input client: every message goes to the input server, which relays it to every
// client, the sender included; words reach the streams only when they come back, and sync()
// waits for them (lockstep with a delay of a few frames).
//
// Threads: connect() runs on the start dialog's connect thread, the network thread (run) sends
// one block and waits for the server's, in turn, for ever; everything else is the main thread's.
// Participant records and streams are touched by the main thread only.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "input/IInputClient.h"
#include "input/InputMessage.h"
#include "input/StateCheck.h"
#include "vesk/Thread.h"

namespace trenzel {

struct GameSettings;
class ProtocolConnection;

class InputClientIP : public IInputClient {
public:
    // What the client reaches on its machine: the game, the screens and the chat. The default
    // (null) uses the current game, the installed screen control and the chat dialog; tests and
    // the headless runner put in their own.
    class Host {
    public:
        virtual ~Host() = default;
        virtual int gameFrame();
        virtual bool gamePaused();
        // Ignored by the default while a game or a fade is under way.
        virtual void startGame(const GameSettings& settings);
        // "pause", "resume" and "end".
        virtual void screenMessage(const InputMessage& message);
        virtual void chatLine(const std::string& line);
        // Another machine's state hash of a frame differed from this one's (once per game,
        // after the chat line "desynchronised at frame F: NAME"). The default does nothing more.
        virtual void desynchronised(int frame, const std::string& player);
    };

    // Player indexes are 0 to maxPlayers − 1; lines about others are ignored.
    static constexpr int maxPlayers = 4;
    // A "start" delay is held to 0 ... maxDelay frames (10 s): a peer cannot make every machine
    // fill its streams with millions of words.
    static constexpr int maxDelay = 600;
    // A participant whose stream runs this far ahead of what the game read (one minute) can
    // only come from a broken or hostile server, since the server drops a client well before
    // its words get this far ahead: the connection counts as lost.
    static constexpr std::size_t maxUnreadWords = 3600;
    // Waiting for the server's reply to the handshake.
    static constexpr int handshakeTimeoutMs = 10000;

    // host: not owned, outlives the client; null for the default.
    explicit InputClientIP(Host* host = nullptr);
    // Stops the network thread (waking it from its read), waits for it; on the thread that
    // created the client, handles what it left with poll(); drops the participants.
    ~InputClientIP() override;

    // The handshake: NetworkError with the system's text, "protocol error" or "rejected: " and
    // the reason. Afterwards launch() starts the network thread.
    void connect(const std::string& host, int port);
    // The name of the "entry" line; without one, the "scorename" setting (under the settings
    // lock), or "nullpo" without settings.
    void setEntryName(const std::string& name);
    void launch() override;
    int run() override;

    int getSessionCount() override { return static_cast<int>(participants_.size()); }
    int getPlayerIndex() override { return playerIndex_; }
    // NetworkError "InputClientIP::getSession()" outside 0 ... count − 1.
    vesk::Ref<Session> getSession(int i) override;
    int getDelay() override { return delay_; }
    void sendMessage(const InputMessage& message) override;
    void poll() override;
    void sync() override;

    // The network thread was started and has not ended.
    bool isConnected() const { return launched_ && !finished_; }
    // An "end" came from the server (poll() hands it to the game at the end's frame).
    bool hasEnded() const { return endReceived_; }

    // Whether this machine sends its "state" lines and checks the others' (on by default). Off,
    // it plays as a peer that knows only the original thirteen kinds of line.
    void setStateLines(bool on) { stateLines_ = on; }
    bool takesStateLines() const override { return stateLines_; }
    bool hasDesync() const { return stateCheck_.hasMismatch(); }

    // The longest sync() waits between its polls (20 ms); what the network thread receives
    // ends the wait at once.
    void setSyncSleep(int ms) { syncSleepMs_ = ms; }

    // For soaks: the time from queueing each of this machine's "input" messages to its return
    // from the server (recorded once enabled, before launch), and the frames that waited in
    // sync() rather than finding every word there.
    void recordLatencies(bool on) { recordLatencies_ = on; }
    std::vector<double> takeLatenciesMs();
    long getSyncWaits() const { return syncWaits_; }
    // What arrived from the server since launch (counted once latencies are recorded): message
    // lines and their bytes, all of them, the "input" and the "state" lines, the latter the
    // checks' extra traffic.
    struct Traffic {
        long lines = 0;
        long bytes = 0;
        long inputLines = 0;
        long inputBytes = 0;
        long stateLines = 0;
        long stateBytes = 0;
    };
    Traffic getTraffic();

private:
    using Clock = std::chrono::steady_clock;

    void handle(const InputMessage& m);
    void noteEnd(const InputMessage& m);
    void startGame(const InputMessage& m);
    void noteReceived(const std::vector<InputMessage>& messages);
    bool everyStreamHolds(std::size_t words) const;
    void abortConnection();
    void reportDesync(const std::optional<StateCheck::Mismatch>& mismatch);
    // The network thread: wakes a waiting sync().
    void notifyArrival();

    Host* host_;
    std::unique_ptr<ProtocolConnection> connection_;
    std::mutex connectionLock_; // guards connection_ against abort from the main thread
    std::string entryName_;
    bool hasEntryName_ = false;

    vesk::Mutex incomingLock_;
    std::deque<InputMessage> incoming_;
    // Counts the network thread's hand-overs, for sync() to wait on.
    std::mutex arrivalLock_;
    std::condition_variable arrived_;
    std::uint64_t arrivals_ = 0; // arrivalLock_
    bool closedLinePending_ = false;
    vesk::Mutex outgoingLock_;
    std::vector<InputMessage> outgoing_;
    std::deque<Clock::time_point> inputSent_; // under outgoingLock_

    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> endReceived_{false};
    std::atomic<bool> launched_{false};
    std::atomic<bool> finished_{false};
    std::atomic<int> playerIndex_{0};
    std::uint32_t creatorThread_;

    // Main thread.
    std::map<int, vesk::Ref<Session>> participants_;
    int delay_ = 7;
    bool started_ = false;
    // The first "end": handed to the host once the game reaches endFrame_.
    bool endPending_ = false;
    InputMessage end_;
    int endFrame_ = -1;
    // The delay words put before every stream at the first start: the lockstep's real lead.
    int prefill_ = 0;
    bool destroying_ = false;
    int syncSleepMs_ = 20;
    long syncWaits_ = 0;
    bool stateLines_ = true;
    StateCheck stateCheck_;

    bool recordLatencies_ = false;
    std::mutex latencyLock_;
    std::vector<double> latencies_;
    Traffic traffic_; // under latencyLock_
};

} // namespace trenzel
