#pragma once
// Plays a replay record: the streams come preloaded and the local devices have no effect.

#include <string>
#include <vector>

#include "input/IInputClient.h"

namespace trenzel {

class InputClientReplay : public IInputClient {
public:
    struct Participant {
        std::string name;
        vesk::Ref<InputStream> stream; // never null
    };

    // Player indexes 0, 1, ... in the given order (the order of the record).
    explicit InputClientReplay(const std::vector<Participant>& participants);

    int getSessionCount() override { return static_cast<int>(sessions_.size()); }
    int getPlayerIndex() override { return 0; }
    vesk::Ref<Session> getSession(int i) override;
    int getDelay() override { return 0; }
    // "input" is ignored; "pause", "resume" and "end" change the screens as in local play.
    void sendMessage(const InputMessage& message) override;
    void poll() override {}
    void sync() override {}

    // The words recorded for the first participant at loading: the game ends the replay in the
    // step whose frame counter reaches it. 0 without participants.
    int getRecordLength() const { return recordLength_; }

private:
    std::vector<vesk::Ref<Session>> sessions_;
    int recordLength_ = 0;
};

} // namespace trenzel
