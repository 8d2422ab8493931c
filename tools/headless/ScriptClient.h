#pragma once
// Live play of scripted words: a local game in which every participant sits at this machine and
// the script stands for the devices. Each step, once the game has sent its own word, every
// participant's stream gets its next scripted word (0 once that script has run dry), so the
// streams hold exactly one word per played frame, as in local play, and the game records them
// like any live game. Player indexes 0, 1, ... in script order.

#include <map>
#include <vector>

#include "input/IInputClient.h"
#include "input/InputClientReplay.h"

namespace trenzel::headless {

class ScriptClient : public IInputClient {
public:
    explicit ScriptClient(const std::vector<InputClientReplay::Participant>& script);

    int getSessionCount() override { return static_cast<int>(sessions_.size()); }
    int getPlayerIndex() override { return 0; }
    vesk::Ref<Session> getSession(int i) override;
    int getDelay() override { return 0; }
    // The sampled word is dropped (the script is the input); "pause", "resume" and "end" change
    // the screens.
    void sendMessage(const InputMessage& message) override;
    void poll() override {}
    void sync() override;
    // The participant's word of the next step, instead of its script's (a pilot's).
    void setNextWord(std::size_t participant, std::uint16_t word) { next_[participant] = word; }

private:
    std::map<std::size_t, std::uint16_t> next_;
    std::vector<vesk::Ref<Session>> sessions_;
    std::vector<vesk::Ref<InputStream>> script_;
    std::size_t position_ = 0;
};

} // namespace trenzel::headless
