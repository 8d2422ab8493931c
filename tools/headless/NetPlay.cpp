/*
 * Carries one machine through a network game over the loopback address, from connecting to the
 * agreed end. Constructing the session blocks until the start has arrived; the caller then calls
 * beforeStep ahead of each step and finish after the last one. The network client reports back
 * through the Host callbacks, which set started_ and ended_, and each wait polls the client
 * between looks at such state. The game gets a wrapper client that passes calls through to the
 * network client but swaps its input words for scripted ones.
 */
#include "tools/headless/NetPlay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "input/InputServer.h"
#include "world/IGame.h"

namespace trenzel::headless {

namespace {

using Clock = std::chrono::steady_clock;

// Seconds on a steady clock, so deadlines and pacing don't jump when the system time is changed;
// the value means something only as a difference.
double now() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

// The network client, with this machine's word of each step put into the game's "input".
class ScriptedClient : public IInputClient {
public:
    // The wrapper shares ownership of the network client, so it can outlive the session's own
    // pointer to it.
    ScriptedClient(std::shared_ptr<InputClientIP> net, NetworkSession::Words words)
        : net_(std::move(net)), words_(std::move(words))
    {
    }
    int getSessionCount() override { return net_->getSessionCount(); }
    int getPlayerIndex() override { return net_->getPlayerIndex(); }
    vesk::Ref<Session> getSession(int i) override { return net_->getSession(i); }
    int getDelay() override { return net_->getDelay(); }
    void sendMessage(const InputMessage& message) override
    {
        if (message.kind != InputMessage::Input)
            return net_->sendMessage(message);
        // The game's own word is dropped and its player index kept. step_ counts the input
        // messages sent, not game frames, so the script stays in line with the game as long as one
        // input is sent per step.
        net_->sendMessage(InputMessage::makeInput(message.playerIndex(), words_(step_++)));
    }
    void poll() override { net_->poll(); }
    void sync() override { net_->sync(); }
    bool takesStateLines() const override { return net_->takesStateLines(); }

private:
    std::shared_ptr<InputClientIP> net_;
    NetworkSession::Words words_;
    long step_ = 0;
};

int readPort(const std::string& join, int waitSeconds)
{
    // A plain number is the port itself; with a leading '@' the rest is the path of a file that
    // may not exist yet.
    if (join.empty() || join[0] != '@')
        return std::stoi(join);
    const double end = now() + waitSeconds;
    while (now() < end) {
        std::ifstream in(join.substr(1));
        int port = 0;
        // A missing or still empty file fails the extraction and is tried again 20 ms later, until
        // the deadline.
        if (in >> port && port > 0)
            return port;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    throw std::runtime_error("NetworkSession(): no port in " + join.substr(1));
}

} // namespace

NetworkSession::Words randomWords(std::uint32_t seed)
{
    struct State {
        std::uint32_t x;
        std::uint16_t word = 0;
        long until = 0;
    };
    // The generator's state sits behind a shared pointer because std::function copies its target:
    // every copy of the script then continues one sequence. Zero would stay zero under the shifts
    // and xors below, so seed 0 becomes 1.
    auto s = std::make_shared<State>(State{seed ? seed : 1u});
    return [s](long step) {
        // Steps are expected in rising order, since the state only moves forward. If a draw at
        // step 10 gives 4 modulo 30, until becomes 15 and steps 10 to 14 share the word.
        if (step >= s->until) {
            auto next = [&] {
                s->x ^= s->x << 13;
                s->x ^= s->x >> 17;
                s->x ^= s->x << 5;
                return s->x;
            };
            // The mask keeps the ten low bits, the range 0 to 0x3FF that an input word may have.
            s->word = static_cast<std::uint16_t>(next() & 0x03FF);
            s->until = step + 1 + static_cast<long>(next() % 30);
        }
        return s->word;
    };
}

NetworkSession::NetworkSession(const NetworkOptions& options, const GameSettings& settings, Words words)
    : options_(options), settings_(settings)
{
    int port;
    if (options.hostPlayers > 0) {
        server_ = std::make_shared<InputServer>(static_cast<std::uint16_t>(options.port), "127.0.0.1");
        server_->launch();
        // With port 0 the system picks the number, so the port used from here on is the one the
        // server reports, not the option.
        port = server_->waitUntilListening(options.waitSeconds * 1000);
        if (port <= 0)
            throw std::runtime_error("NetworkSession(): cannot listen on port " +
                                     std::to_string(options.port));
    } else {
        port = readPort(options.join, options.waitSeconds);
    }
    client_ = std::make_shared<InputClientIP>(this);
    client_->setEntryName(options.name);
    client_->recordLatencies(true);
    client_->setStateLines(options.stateLines);
    client_->connect("127.0.0.1", port);
    client_->launch();
    scripted_ = std::make_shared<ScriptedClient>(client_, std::move(words));
    // By now the host's own client has been told to connect, so a joiner that waits for this file
    // can't learn the port before that.
    if (server_ && !options.portFile.empty()) {
        // Written whole under another name, then renamed: a joiner never reads half a number.
        const std::string part = options.portFile + ".part";
        std::ofstream(part) << port << "\n";
        std::rename(part.c_str(), options.portFile.c_str());
    }
    std::printf("net %s player %d\n", server_ ? "host" : "join", client_->getPlayerIndex());
    if (server_) {
        if (!waitUntil([&] { return client_->getSessionCount() >= options.hostPlayers; }))
            throw std::runtime_error("NetworkSession(): the players did not come");
        client_->sendMessage(InputMessage::makeStart(0, settings.mode, settings.stage, settings.seed,
                                                     options.delay));
    }
    // Host and joiner both wait here: the host, too, starts through the callback and not by having
    // sent the message.
    if (!waitUntil([&] { return started_; }))
        throw std::runtime_error("NetworkSession(): no start");
    std::printf("net start players %d delay %d seed %d\n", client_->getSessionCount(),
                client_->getDelay(), settings_.seed);
    startTime_ = now();
}

NetworkSession::~NetworkSession()
{
    // The wrapper holds a reference to the client, so it goes first; otherwise resetting client_
    // could not release the last one. The server goes after the client that is connected to it.
    scripted_.reset();
    client_.reset();
    server_.reset();
}

bool NetworkSession::waitUntil(const std::function<bool()>& done)
{
    // Each call gets the full waitSeconds anew. The constructor turns a false result into an
    // exception, while the waits at the end of the game ignore it and carry on.
    const double end = now() + options_.waitSeconds;
    for (;;) {
        client_->poll();
        if (done())
            return true;
        // On timeout or a lost connection the condition gets one last look, so something that came
        // true just now still counts.
        if (now() > end || !client_->isConnected())
            return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void NetworkSession::beforeStep(long step)
{
    if (options_.pace) {
        // Due times are counted from the start, not from the previous step, so delays don't add
        // up: step 90 is due 1.5 seconds in, and a late step simply runs without sleeping.
        const double due = startTime_ + static_cast<double>(step) / 60.0;
        const double wait = due - now();
        if (wait > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    // The application polls at the start of every update.
    client_->poll();
    if (step == options_.endAt)
        client_->sendMessage(InputMessage::makeEnd(client_->getPlayerIndex()));
}

void NetworkSession::finish(long steps)
{
    finishGame(steps);
    // The others may still need words that only this server relays: it goes once they left.
    if (server_)
        waitUntil([&] { return client_->getSessionCount() <= 1; });
}

void NetworkSession::finishGame(long steps)
{
    if (ended_)
        return;
    if (server_) {
        // Every machine sent one word per step: once all of them are here, every machine has
        // what its last step needs (it was relayed before), and the end can go out.
        const std::size_t lead = static_cast<std::size_t>(client_->getDelay());
        // With a delay of 7 and 300 steps, each session's stream must reach 307 words. The session
        // count is read again on each try.
        waitUntil([&] {
            for (int i = 0; i < client_->getSessionCount(); ++i)
                if (client_->getSession(i)->getStream()->size() < lead + static_cast<std::size_t>(steps))
                    return false;
            return true;
        });
        client_->sendMessage(InputMessage::makeEnd(client_->getPlayerIndex()));
    }
    // The end's frame is past this machine's last step: it ends where it stopped.
    waitUntil([&] { return ended_ || client_->hasEnded(); });
    // The client can have ended without an end message reaching screenMessage; the line is then
    // printed here, and ended_ keeps it from being printed twice.
    if (!ended_ && client_->hasEnded()) {
        ended_ = true;
        if (IGame* game = getCurrentGame())
            std::printf("frame %d end\n", game->getFrame());
    }
}

void NetworkSession::printStatistics(std::FILE* out)
{
    std::vector<double> l = client_->takeLatenciesMs();
    std::sort(l.begin(), l.end());
    const auto at = [&](double q) {
        const auto i = static_cast<std::size_t>(q * static_cast<double>(l.size()));
        // The index rounds down: of 5 samples, 0.5 picks index 2 and 0.99 index 4. Testing for
        // empty first matters, as size() - 1 would wrap around at zero.
        return l.empty() ? 0.0 : l[std::min(l.size() - 1, i)];
    };
    const InputClientIP::Traffic t = client_->getTraffic();
    std::fprintf(out,
                 "time net latency-ms median %.2f p99 %.2f max %.2f samples %zu sync-waits %ld"
                 " received lines %ld bytes %ld input-lines %ld bytes %ld state-lines %ld bytes %ld\n",
                 at(0.5), at(0.99), l.empty() ? 0.0 : l.back(), l.size(), client_->getSyncWaits(), t.lines, t.bytes,
                 t.inputLines, t.inputBytes, t.stateLines, t.stateBytes);
}

void NetworkSession::startGame(const GameSettings& settings)
{
    if (started_)
        return; // as the game start does during a game
    started_ = true;
    // The settings that came with the start replace those given to the constructor, so a joiner
    // plays the host's mode, stage and seed.
    settings_ = settings;
}

void NetworkSession::screenMessage(const InputMessage& message)
{
    if (message.kind != InputMessage::End || ended_)
        return;
    ended_ = true;
    if (IGame* game = getCurrentGame())
        std::printf("frame %d end\n", game->getFrame());
}

void NetworkSession::chatLine(const std::string& line)
{
    // Chat goes to stderr, apart from the frame and net lines on stdout.
    std::fprintf(stderr, "chat %s\n", line.c_str());
}

void NetworkSession::desynchronised(int frame, const std::string& player)
{
    IGame* game = getCurrentGame();
    // The first number is the frame reported as differing, the last the frame this game had
    // reached when it was told, or 0 without a game.
    std::printf("desync frame %d player %s noticed %d\n", frame, player.c_str(), game ? game->getFrame() : 0);
    std::fflush(stdout);
}

} // namespace trenzel::headless
