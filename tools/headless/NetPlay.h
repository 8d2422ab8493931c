#pragma once
// Network games for the headless runner: this process hosts (an input server and its own
// client) or joins (a client), with no window. The game's own word of each step is replaced by
// this machine's scripted word, so that every machine of a test plays a known input.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "input/InputClientIP.h"
#include "input/GameSettings.h"

namespace trenzel {
class IInputClient;
class InputServer;
} // namespace trenzel

namespace trenzel::headless {

struct NetworkOptions {
    int hostPlayers = 0;     // --host N: host a game for N machines, this one included
    std::string join;        // --join PORT or @FILE (a file the host writes the port to)
    int port = 0;            // the host's port; 0: one the system picks
    std::string portFile;    // where the host writes its port
    int delay = 7;           // the host's "start" delay
    std::string name = "player";
    bool pace = false;       // 60 steps per second of wall clock, as a real game runs
    int waitSeconds = 60;    // for the players, the start and the end
    long endAt = -1;         // --end-at S: send "end" before step S
    bool stateLines = true;  // send and check the "state" lines (--no-state-lines: as an older peer)

    bool enabled() const { return hostPlayers > 0 || !join.empty(); }
};

class NetworkSession : public InputClientIP::Host {
public:
    using Words = std::function<std::uint16_t(long step)>;

    // Hosts or joins and waits for the start; the host sends it with the file's mode, stage and
    // seed once every player is there. std::runtime_error when that fails or takes too long.
    NetworkSession(const NetworkOptions& options, const GameSettings& settings, Words words);
    ~NetworkSession() override;

    const GameSettings& getSettings() const { return settings_; }
    // The client the game uses (the network client behind a word script).
    std::shared_ptr<IInputClient> getClient() const { return scripted_; }

    // Before each step: what arrived, and the pace.
    void beforeStep(long step);
    // An "end" came (or the connection went).
    bool hasEnded() const { return ended_; }
    // After the last step: the host waits until every machine sent its words for all steps and
    // then ends the game for everybody; a joiner waits for that end. Then the host waits until
    // the others have left.
    void finish(long steps);
    // "time net ..." lines: the relay latency of this machine's words and the waits in sync.
    void printStatistics(std::FILE* out);
    // Another machine's state hash differed from this one's (a "desync" line was printed).
    bool hasDesync() const { return client_->hasDesync(); }

    // Host
    void startGame(const GameSettings& settings) override;
    void screenMessage(const InputMessage& message) override;
    void chatLine(const std::string& line) override;
    void desynchronised(int frame, const std::string& player) override;

private:
    bool waitUntil(const std::function<bool()>& done);
    void finishGame(long steps);

    NetworkOptions options_;
    GameSettings settings_;
    std::shared_ptr<InputServer> server_;
    std::shared_ptr<InputClientIP> client_;
    std::shared_ptr<IInputClient> scripted_;
    bool started_ = false;
    bool ended_ = false;
    double startTime_ = 0;
};

// Pseudo-random words from a seed: each held for 1 to 30 steps, as a player holds keys.
NetworkSession::Words randomWords(std::uint32_t seed);

} // namespace trenzel::headless
