#pragma once
// One machine, one participant: messages take effect at once and every frame's word is read in
// the frame it was sampled.

#include <string>

#include "input/IInputClient.h"

namespace trenzel {

class InputClientLocal : public IInputClient {
public:
    // The participant: player index 0, this name (the "scorename" setting), an empty stream.
    explicit InputClientLocal(const std::string& name);

    int getSessionCount() override { return 1; }
    int getPlayerIndex() override { return 0; }
    vesk::Ref<Session> getSession(int i) override;
    int getDelay() override { return 0; }
    // "input" appends the word to the stream of the participant with the message's player
    // index; "pause", "resume" and "end" change the screens; everything else is ignored.
    void sendMessage(const InputMessage& message) override;
    void poll() override {}
    void sync() override {}

private:
    vesk::Ref<Session> session_;
};

} // namespace trenzel
