#pragma once
// Local play for the tests: participants whose streams the test fills, or that take the words
// the game samples, with no network and no waiting.

#include <string>
#include <vector>

#include "input/IInputClient.h"
#include "input/InputMessage.h"
#include "input/InputStream.h"

namespace trenzel::test {

class FakeInputClient : public IInputClient {
public:
    // The game's own sampled words: joined to the sender's stream at once, or dropped (the test
    // appends every participant's words itself).
    enum class Sampled { joined, dropped };

    FakeInputClient(int participants, int localIndex = 0, Sampled sampled = Sampled::joined,
                    const std::string& name = "player")
        : local_(localIndex), sampled_(sampled)
    {
        for (int i = 0; i < participants; ++i) {
            vesk::Ref<InputStream> stream(new InputStream);
            streams_.push_back(stream);
            sessions_.push_back(new Session(i, name + std::to_string(i), stream));
        }
    }
    int getSessionCount() override { return static_cast<int>(sessions_.size()); }
    int getPlayerIndex() override { return local_; }
    vesk::Ref<Session> getSession(int i) override { return sessions_.at(static_cast<std::size_t>(i)); }
    int getDelay() override { return 0; }
    void sendMessage(const InputMessage& m) override
    {
        if (m.kind == InputMessage::Input && sampled_ == Sampled::joined)
            streams_.at(static_cast<std::size_t>(m.playerIndex()))->append(m.inputWord());
    }
    void poll() override {}
    void sync() override {}

    std::vector<vesk::Ref<InputStream>> streams_;
    std::vector<vesk::Ref<Session>> sessions_;

private:
    int local_;
    Sampled sampled_;
};

} // namespace trenzel::test
