#pragma once
// One machine of a network game on a thread of its own, for tests: a network client with a
// stand-in game that steps as the real one does (send this machine's word, sync, advance every
// participant's stream) and keeps a hash of what all participants read in each frame.
// Everything the client does happens on the machine's thread, as on a real machine's main
// thread; the test talks to it through posted commands and published copies.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "input/InputClientIP.h"
#include "input/NetworkError.h"
#include "input/GameSettings.h"
#include "input/Protocol.h"

namespace nettest {

using namespace trenzel;
using Clock = std::chrono::steady_clock;

class Machine : public InputClientIP::Host {
public:
    using Words = std::function<std::uint16_t(int frame)>;

    struct Options {
        std::string name = "player";
        int port = 0;
        int frames = 0;        // frames to play once started
        int dieAtFrame = -1;   // drop the client at this frame, as a machine that dies
        // Send a "state" line every stateLineInterval frames, as the game does: a fold of the
        // frames' hashes, which diverges (as though this machine computed another frame) from
        // divergeAtFrame on.
        bool stateLines = false;
        int divergeAtFrame = -1;
        Words words = [](int) { return std::uint16_t(0); };
        int syncSleepMs = 1;   // the client's longest wait in sync between polls
    };

    explicit Machine(Options options) : options_(std::move(options))
    {
        thread_ = std::thread([this] { body(); });
    }
    ~Machine()
    {
        quit_ = true;
        thread_.join();
    }

    // Waits until the machine connected (true) or failed (false; error() tells why).
    bool waitConnected(int ms = 10000)
    {
        return waitFor(ms, [this] { return state_ != Connecting; }) && state_ != Failed;
    }
    std::string error()
    {
        std::lock_guard<std::mutex> g(lock_);
        return error_;
    }
    // Runs on the machine's thread at its next poll.
    void post(std::function<void(InputClientIP&)> command)
    {
        std::lock_guard<std::mutex> g(lock_);
        commands_.push_back(std::move(command));
    }
    void sendStart(int delay, int seed = 42)
    {
        post([=](InputClientIP& c) { c.sendMessage(InputMessage::makeStart(0, 1, 0, seed, delay)); });
    }

    int playerIndex() const { return playerIndex_; }
    int participants() const { return participants_; }
    int delay() const { return delay_; }
    int frame() const { return frame_; }
    bool finished() const { return state_ == Done; }
    int startCalls() const { return startCalls_; }
    bool ended() const { return ended_; }
    // The frame at which the end came to this machine's game; -1 before.
    int endedAt() const { return endedAt_; }
    std::vector<std::string> chat()
    {
        std::lock_guard<std::mutex> g(lock_);
        return chat_;
    }
    bool chatHas(const std::string& line)
    {
        for (const std::string& l : chat())
            if (l == line)
                return true;
        return false;
    }
    // Per frame: a hash of every participant's word, and the word that the participant with
    // player index 0 read.
    std::vector<std::uint64_t> hashes()
    {
        std::lock_guard<std::mutex> g(lock_);
        return hashes_;
    }
    std::vector<std::uint16_t> hostWords()
    {
        std::lock_guard<std::mutex> g(lock_);
        return hostWords_;
    }
    long syncWaits() const { return syncWaits_; }

    bool waitFor(int ms, const std::function<bool()>& done)
    {
        const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (Clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // Host
    int gameFrame() override { return frame_; }
    bool gamePaused() override { return paused_; }
    // While paused the machine steps no frame (as the game under its pause screen).
    void setPaused(bool paused) { paused_ = paused; }
    void startGame(const GameSettings& settings) override
    {
        ++startCalls_;
        if (!gameStarted_) { // like the game start, which ignores a start during a game
            gameStarted_ = true;
            settings_ = settings;
        }
    }
    void screenMessage(const InputMessage& m) override
    {
        if (m.kind == InputMessage::End && !ended_) {
            endedAt_ = frame_.load();
            ended_ = true;
        }
    }
    void chatLine(const std::string& line) override
    {
        std::lock_guard<std::mutex> g(lock_);
        chat_.push_back(line);
    }
    void desynchronised(int frame, const std::string& player) override
    {
        std::lock_guard<std::mutex> g(lock_);
        desyncs_.push_back(std::to_string(frame) + " " + player + " " + std::to_string(frame_));
    }
    // "FRAME PLAYER NOTICED" of every desync reported to this machine: the frame that differed,
    // the player named and this machine's frame then.
    std::vector<std::string> desyncs()
    {
        std::lock_guard<std::mutex> g(lock_);
        return desyncs_;
    }
    // The "state" lines of other machines that came back to this one.
    int stateLinesReceived() const { return stateLinesReceived_; }

private:
    enum State { Connecting, Failed, Waiting, Playing, Done };

    void runCommands(InputClientIP& client)
    {
        std::vector<std::function<void(InputClientIP&)>> commands;
        {
            std::lock_guard<std::mutex> g(lock_);
            commands.swap(commands_);
        }
        for (auto& c : commands)
            c(client);
    }

    void publish(InputClientIP& client)
    {
        participants_ = client.getSessionCount();
        delay_ = client.getDelay();
        syncWaits_ = client.getSyncWaits();
        stateLinesReceived_ = static_cast<int>(client.getTraffic().stateLines);
    }

    void idle(InputClientIP& client)
    {
        client.poll();
        runCommands(client);
        publish(client);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void body()
    {
        auto client = std::make_unique<InputClientIP>(this);
        client->setEntryName(options_.name);
        client->setSyncSleep(options_.syncSleepMs);
        client->recordLatencies(options_.stateLines); // which counts the state lines that come
        try {
            client->connect("127.0.0.1", options_.port);
        } catch (const NetworkError& e) {
            std::lock_guard<std::mutex> g(lock_);
            error_ = e.what();
            state_ = Failed;
            return;
        }
        playerIndex_ = client->getPlayerIndex();
        client->launch();
        state_ = Waiting;
        while (!quit_ && !gameStarted_ && !ended_)
            idle(*client);
        state_ = Playing;
        // The game's participants are the client's at the start, as for the real game.
        std::vector<vesk::Ref<InputStream>> streams;
        std::vector<int> indexes;
        for (int i = 0; i < client->getSessionCount(); ++i) {
            streams.push_back(client->getSession(i)->getStream());
            indexes.push_back(client->getSession(i)->getPlayerIndex());
        }
        std::uint64_t state = 0;
        while (!quit_ && frame_ < options_.frames) {
            if (frame_ == options_.dieAtFrame)
                break;
            // As the application: what arrived first, then the frame (an end stops it here).
            client->poll();
            if (ended_)
                break;
            if (paused_) {
                runCommands(*client);
                publish(*client);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            runCommands(*client);
            client->sendMessage(InputMessage::makeInput(playerIndex_, options_.words(frame_)));
            client->sync();
            std::uint64_t h = 1469598103934665603ull;
            std::uint16_t host = 0;
            for (std::size_t i = 0; i < streams.size(); ++i) {
                streams[i]->next();
                const std::uint16_t w = streams[i]->getCurrentWord();
                h = (h ^ (static_cast<std::uint64_t>(indexes[i]) << 16 | w)) * 1099511628211ull;
                if (indexes[i] == 0)
                    host = w;
            }
            {
                std::lock_guard<std::mutex> g(lock_);
                hashes_.push_back(h);
                hostWords_.push_back(host);
            }
            publish(*client);
            ++frame_;
            state = (state ^ h) * 1099511628211ull;
            if (frame_ == options_.divergeAtFrame)
                state ^= 1;
            if (options_.stateLines && frame_ % stateLineInterval == 0)
                client->sendMessage(InputMessage::makeState(playerIndex_, frame_, state));
        }
        if (frame_ == options_.dieAtFrame) {
            client.reset();
            state_ = Done;
            return;
        }
        state_ = Done;
        while (!quit_)
            idle(*client);
    }

    Options options_;
    std::thread thread_;
    std::atomic<bool> quit_{false};
    std::atomic<State> state_{Connecting};
    std::atomic<int> playerIndex_{-1};
    std::atomic<int> participants_{0};
    std::atomic<int> delay_{0};
    std::atomic<int> frame_{0};
    std::atomic<int> startCalls_{0};
    std::atomic<bool> gameStarted_{false};
    std::atomic<bool> ended_{false};
    std::atomic<int> endedAt_{-1};
    std::atomic<bool> paused_{false};
    std::atomic<long> syncWaits_{0};
    std::atomic<int> stateLinesReceived_{0};
    GameSettings settings_;
    std::mutex lock_;
    std::string error_;
    std::vector<std::function<void(InputClientIP&)>> commands_;
    std::vector<std::string> chat_;
    std::vector<std::string> desyncs_;
    std::vector<std::uint64_t> hashes_;
    std::vector<std::uint16_t> hostWords_;
};

} // namespace nettest
