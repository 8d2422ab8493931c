#include "input/InputClientIP.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "config/Config.h"
#include "input/ChatDialog.h"
#include "input/NetworkError.h"
#include "input/Protocol.h"
#include "input/ProtocolConnection.h"
#include "input/ScreenControl.h"
#include "input/GameSettings.h"

namespace trenzel {

// ---- the default host: this machine's game, screens and chat ---------------------------------

int InputClientIP::Host::gameFrame()
{
    IScreenControl* screens = getScreenControl();
    return screens ? screens->gameFrame() : 0;
}

bool InputClientIP::Host::gamePaused()
{
    IScreenControl* screens = getScreenControl();
    return screens && screens->gamePaused();
}

void InputClientIP::Host::startGame(const GameSettings& settings)
{
    if (IScreenControl* screens = getScreenControl())
        screens->startGame(settings);
}

void InputClientIP::Host::screenMessage(const InputMessage& message) { applyScreenMessage(message); }

void InputClientIP::Host::chatLine(const std::string& line)
{
    openChat();
    trenzel::chatLine(line);
}

void InputClientIP::Host::desynchronised(int, const std::string&) {}

namespace {
InputClientIP::Host defaultHost;
}

// ---- the client --------------------------------------------------------------------------------

InputClientIP::InputClientIP(Host* host)
    : host_(host ? host : &defaultHost), creatorThread_(vesk::currentThreadId())
{
}

InputClientIP::~InputClientIP()
{
    stopRequested_ = true;
    abortConnection();
    try {
        join();
    } catch (const vesk::Error&) {
        kill();
    }
    // Whatever arrived is shown (the chat lines), but no screen changes and no game starts
    // from a client that is going away; and only on the thread that owns the participants.
    if (vesk::currentThreadId() == creatorThread_) {
        destroying_ = true;
        poll();
    }
    participants_.clear();
}

void InputClientIP::setEntryName(const std::string& name)
{
    entryName_ = name;
    hasEntryName_ = true;
}

void InputClientIP::connect(const std::string& host, int port)
{
    std::string name = entryName_;
    if (!hasEntryName_) {
        name = "nullpo";
        if (Config* config = currentConfig()) {
            vesk::ScopedLock lock(config->getLock());
            name = config->scoreName();
        }
    }
    std::unique_ptr<ProtocolConnection> connection = ProtocolConnection::connect(host, port);
    connection->sendBlock({InputMessage::makeEntry(name)});
    connection->receiveLine(handshakeTimeoutMs); // the server's header
    InputMessage reply;
    if (!parseLine(connection->receiveLine(handshakeTimeoutMs), reply))
        throw NetworkError("protocol error");
    if (reply.kind == InputMessage::Reject)
        throw NetworkError("rejected: " + reply.text);
    if (reply.kind != InputMessage::Accept || reply.playerIndex() < 0 ||
        reply.playerIndex() >= maxPlayers)
        throw NetworkError("protocol error");
    playerIndex_ = reply.playerIndex();
    std::lock_guard<std::mutex> guard(connectionLock_);
    connection_ = std::move(connection);
}

void InputClientIP::launch()
{
    if (launched_ || !connection_)
        return;
    launched_ = true;
    vesk::Thread::launch();
    if (!getHandle())
        finished_ = true;
}

int InputClientIP::run()
{
    try {
        std::vector<InputMessage> out;
        std::vector<InputMessage> in;
        while (!stopRequested_) {
            out.clear();
            {
                vesk::ScopedLock lock(outgoingLock_);
                out.swap(outgoing_);
            }
            connection_->sendBlock(out);
            in.clear();
            connection_->receiveBlocks(in);
            if (recordLatencies_)
                noteReceived(in);
            if (in.empty())
                continue;
            {
                vesk::ScopedLock lock(incomingLock_);
                for (InputMessage& m : in) {
                    // The thread goes on: the end takes effect some frames later, and the words
                    // of those frames are still to come.
                    if (m.kind == InputMessage::End)
                        endReceived_ = true;
                    incoming_.push_back(std::move(m));
                }
                // The main thread has stopped taking what arrives, or the server floods.
                if (incoming_.size() > ProtocolConnection::maxQueuedMessages)
                    throw NetworkError("InputClientIP::run()");
            }
            notifyArrival();
        }
    } catch (const std::exception&) {
        // A lost connection ends the game like an "end"; a stop asked for ends nothing.
        if (!stopRequested_) {
            vesk::ScopedLock lock(incomingLock_);
            incoming_.push_back(InputMessage::makeEnd(0));
        }
    }
    {
        std::lock_guard<std::mutex> guard(connectionLock_);
        connection_->close();
    }
    {
        vesk::ScopedLock lock(incomingLock_);
        closedLinePending_ = true;
    }
    finished_ = true;
    notifyArrival();
    return 0;
}

void InputClientIP::notifyArrival()
{
    {
        std::lock_guard<std::mutex> guard(arrivalLock_);
        ++arrivals_;
    }
    arrived_.notify_all();
}

void InputClientIP::noteReceived(const std::vector<InputMessage>& messages)
{
    const Clock::time_point now = Clock::now();
    std::vector<double> found;
    Traffic traffic;
    for (const InputMessage& m : messages) {
        const long bytes = static_cast<long>(formatLine(m).size()) + 1;
        ++traffic.lines;
        traffic.bytes += bytes;
        if (m.kind == InputMessage::Input) {
            ++traffic.inputLines;
            traffic.inputBytes += bytes;
        } else if (m.kind == InputMessage::State) {
            ++traffic.stateLines;
            traffic.stateBytes += bytes;
        }
    }
    {
        vesk::ScopedLock lock(outgoingLock_);
        for (const InputMessage& m : messages) {
            if (m.kind != InputMessage::Input || m.playerIndex() != playerIndex_ ||
                inputSent_.empty())
                continue;
            found.push_back(std::chrono::duration<double, std::milli>(now - inputSent_.front()).count());
            inputSent_.pop_front();
        }
    }
    std::lock_guard<std::mutex> guard(latencyLock_);
    latencies_.insert(latencies_.end(), found.begin(), found.end());
    traffic_.lines += traffic.lines;
    traffic_.bytes += traffic.bytes;
    traffic_.inputLines += traffic.inputLines;
    traffic_.inputBytes += traffic.inputBytes;
    traffic_.stateLines += traffic.stateLines;
    traffic_.stateBytes += traffic.stateBytes;
}

InputClientIP::Traffic InputClientIP::getTraffic()
{
    std::lock_guard<std::mutex> guard(latencyLock_);
    return traffic_;
}

std::vector<double> InputClientIP::takeLatenciesMs()
{
    std::lock_guard<std::mutex> guard(latencyLock_);
    std::vector<double> out;
    out.swap(latencies_);
    return out;
}

vesk::Ref<IInputClient::Session> InputClientIP::getSession(int i)
{
    if (i < 0 || i >= getSessionCount())
        throw NetworkError("InputClientIP::getSession()");
    auto it = participants_.begin();
    std::advance(it, i);
    return it->second;
}

void InputClientIP::abortConnection()
{
    std::lock_guard<std::mutex> guard(connectionLock_);
    if (connection_)
        connection_->abort();
}

void InputClientIP::sendMessage(const InputMessage& message)
{
    if (message.kind == InputMessage::State) {
        if (!stateLines_)
            return;
        // Checked here, on the thread that owns the participants, against what came first.
        reportDesync(stateCheck_.own(message.stateFrame(), message.stateHash()));
    }
    vesk::ScopedLock lock(outgoingLock_);
    if (outgoing_.size() >= ProtocolConnection::maxQueuedMessages) {
        // The server reads nothing: it is as good as lost.
        if (launched_)
            abortConnection();
        return;
    }
    outgoing_.push_back(message);
    if (recordLatencies_ && message.kind == InputMessage::Input)
        inputSent_.push_back(Clock::now());
}

void InputClientIP::poll()
{
    std::deque<InputMessage> in;
    bool closed;
    {
        vesk::ScopedLock lock(incomingLock_);
        in.swap(incoming_);
        closed = closedLinePending_;
        closedLinePending_ = false;
    }
    for (const InputMessage& m : in)
        handle(m);
    if (closed)
        host_->chatLine("# connection closed");
    const bool gone = launched_ && finished_;
    if (gone)
        participants_.clear();
    // Never from the wait in sync(): there the game is inside a frame before the end's. A paused
    // game (the pause screen's "exit" sends an end) would never get there: it ends at once.
    if (endPending_ && !destroying_ && (gone || host_->gameFrame() >= endFrame_ || host_->gamePaused())) {
        endPending_ = false;
        host_->screenMessage(end_);
    }
    for (const auto& p : participants_) {
        const InputStream& s = *p.second->getStream();
        if (s.size() - std::min(s.size(), s.getPosition()) > maxUnreadWords) {
            abortConnection();
            break;
        }
    }
}

void InputClientIP::handle(const InputMessage& m)
{
    const int index = m.playerIndex();
    const auto it = participants_.find(index);
    const bool known = it != participants_.end();
    switch (m.kind) {
    case InputMessage::ClientStatus:
        if (index < 0 || index >= maxPlayers)
            return;
        if (!known) {
            vesk::Ref<InputStream> stream(new InputStream);
            // One that appears after the start (it joined in the relay that carried it) gets the
            // same prefill as everybody, so that every machine's streams agree.
            if (started_)
                for (int i = 0; i < prefill_; ++i)
                    stream->append(0);
            participants_[index] = vesk::Ref<Session>(new Session(index, m.text, stream));
            host_->chatLine("# " + m.text + " join");
        }
        participants_[index]->setPing(m.values[1]);
        return;
    case InputMessage::Close:
        if (known) {
            host_->chatLine("# " + it->second->getName() + " disconnected");
            participants_.erase(it);
            stateCheck_.forget(index);
        }
        return;
    case InputMessage::State:
        // Our own comes back too; a machine that is no participant has no game to compare.
        if (known && index != playerIndex_ && stateLines_ && !destroying_)
            reportDesync(stateCheck_.other(index, m.stateFrame(), m.stateHash()));
        return;
    case InputMessage::Input:
        if (known)
            it->second->getStream()->append(m.inputWord());
        return;
    case InputMessage::Text:
        if (known)
            host_->chatLine(it->second->getName() + ": " + m.text);
        return;
    case InputMessage::Start:
        if (!destroying_)
            startGame(m);
        return;
    case InputMessage::Pause:
    case InputMessage::Resume:
        if (!destroying_)
            host_->screenMessage(m);
        return;
    case InputMessage::End:
        noteEnd(m);
        return;
    default:
        return;
    }
}

void InputClientIP::reportDesync(const std::optional<StateCheck::Mismatch>& mismatch)
{
    if (!mismatch)
        return;
    const auto it = participants_.find(mismatch->playerIndex);
    const std::string name = it != participants_.end() ? it->second->getName()
                                                       : "player " + std::to_string(mismatch->playerIndex);
    host_->chatLine("desynchronised at frame " + std::to_string(mismatch->frame) + ": " + name);
    host_->desynchronised(mismatch->frame, name);
}

// An "end" ends the game on the same frame everywhere, as the words do. Every machine handles it
// after the same messages, so every participant's stream holds the same words then, and no
// machine can have stepped as far as the longest stream: each step needs every participant's
// word, and the word after the longest stream's last comes after the end. So every machine
// steps on to one frame past the longest stream (the words for those frames are on their way,
// since every machine steps on to it too) and ends there.
void InputClientIP::noteEnd(const InputMessage& m)
{
    if (destroying_ || endPending_ || endFrame_ >= 0)
        return;
    if (!started_) {
        host_->screenMessage(m); // no game to keep in step
        return;
    }
    std::size_t longest = 0;
    for (const auto& p : participants_)
        longest = std::max(longest, p.second->getStream()->size());
    if (participants_.empty() || (launched_ && finished_)) {
        // No more words to come: at once.
        endFrame_ = host_->gameFrame();
        host_->screenMessage(m);
        return;
    }
    end_ = m;
    endPending_ = true;
    endFrame_ = static_cast<int>(longest) + 1;
}

void InputClientIP::startGame(const InputMessage& m)
{
    const int mode = m.values[1];
    const int stage = m.values[2];
    // A start no game could be built from is ignored, alike on every machine.
    if (mode < 0 || mode > 4 || stage < 0 || stage > 5)
        return;
    GameSettings settings;
    settings.mode = mode;
    settings.stage = stage;
    settings.seed = m.values[3];
    delay_ = std::clamp(m.values[4], 0, maxDelay);
    settings.delay = delay_;
    // Only the first start fills the delay. A later one only changes the delay: whether this
    // machine's game exists yet at that moment depends on its timing, and the streams of every
    // machine must get the same words.
    if (!started_) {
        started_ = true;
        prefill_ = delay_;
        for (const auto& p : participants_)
            for (int i = 0; i < prefill_; ++i)
                p.second->getStream()->append(0);
    }
    host_->startGame(settings);
}

bool InputClientIP::everyStreamHolds(std::size_t words) const
{
    for (const auto& p : participants_)
        if (p.second->getStream()->size() < words)
            return false;
    return true;
}

void InputClientIP::sync()
{
    bool ready = true;
    for (const auto& p : participants_) {
        const InputStream& s = *p.second->getStream();
        if (s.size() <= s.getPosition())
            ready = false;
    }
    if (ready)
        return;
    ++syncWaits_;
    std::uint64_t seen;
    {
        std::lock_guard<std::mutex> guard(arrivalLock_);
        seen = arrivals_;
    }
    for (;;) {
        if (host_->gamePaused())
            return;
        // What came since the last poll; then the wait ends at the network thread's next
        // hand-over (the count was read before this poll, so none is missed). The time-out
        // only bounds a wait for a pause, which comes from this thread's host.
        poll();
        // The streams lead the game by the first start's delay and never by more, so a later
        // start with a longer delay must not make this wait for words that cannot come.
        // This frame's own word at least, whatever the lead: with a delay of 0 the streams lead
        // by nothing, and the word of this frame is the one still to come.
        const int frame = host_->gameFrame();
        const int lead = started_ ? std::min(delay_, prefill_) : delay_;
        if (everyStreamHolds(static_cast<std::size_t>(std::max(0, frame + std::max(lead, 1)))))
            return;
        if (!isConnected())
            return;
        std::unique_lock<std::mutex> guard(arrivalLock_);
        arrived_.wait_for(guard, std::chrono::milliseconds(syncSleepMs_), [&] { return arrivals_ != seen; });
        seen = arrivals_;
    }
}

} // namespace trenzel
