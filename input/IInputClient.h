#pragma once
// The game's one way to the participants' input: the local, the replay and the network client.

#include <string>

#include "input/InputMessage.h"
#include "input/InputStream.h"
#include "vesk/Object.h"
#include "vesk/Thread.h"
#include "vesk/RefCounter.h"

namespace trenzel {

// KEEP THE ORDER OF THE VIRTUAL OPERATIONS (after the thread's).
class IInputClient : public vesk::Thread {
public:
    // One participant of the game.
    class Session : public RefCounter {
    public:
        Session(int playerIndex, std::string name, vesk::Ref<InputStream> stream);

        // 0 to 3; also the ship's player index.
        int getPlayerIndex() const { return playerIndex_; }
        const std::string& getName() const { return name_; }
        // Last exchange time in ms reported by the server; 0 outside network play.
        int getPing() const { return ping_; }
        void setPing(int ping) { ping_ = ping; }
        const vesk::Ref<InputStream>& getStream() const { return stream_; }

    private:
        int playerIndex_;
        int ping_ = 0;
        std::string name_;
        vesk::Ref<InputStream> stream_;
    };

    virtual int getSessionCount() = 0;
    // This machine's player index.
    virtual int getPlayerIndex() = 0;
    // i counts from 0 up to getSessionCount() - 1; any other i raises an error whose text is
    // "InputClientIP::getSession()".
    virtual vesk::Ref<Session> getSession(int i) = 0;
    // The lockstep delay in frames; 0 without a network.
    virtual int getDelay() = 0;
    virtual void sendMessage(const InputMessage& message) = 0;
    // Handles what arrived since the last call; the application calls it every update.
    virtual void poll() = 0;
    // Returns once every participant's word of this frame is present. The game step calls it
    // right after sending its input word and before it advances the streams.
    virtual void sync() = 0;
    // Whether it sends the game's "state" lines to other machines: only then does the game
    // hash its state for them. Local play and replays do not.
    virtual bool takesStateLines() const { return false; }

protected:
    // "pause", "resume" and "end" change the screens alike in every client. Answers whether
    // the message was one of them.
    static bool applyScreenMessage(const InputMessage& message);
};

} // namespace trenzel
