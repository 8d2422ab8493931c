/*
 * Presents preloaded streams as participants and forwards only screen messages.
 */
#include "input/InputClientReplay.h"

#include <cassert>
#include <stdexcept>

namespace trenzel {

InputClientReplay::InputClientReplay(const std::vector<Participant>& participants)
{
    for (const Participant& p : participants) {
        assert(p.stream);
        // The size is read before the insertion, so the first participant gets index 0 and the
        // second 1.
        sessions_.emplace_back(new Session(static_cast<int>(sessions_.size()), p.name, p.stream));
    }
    // Taken once from the first stream alone; later appends or longer streams beside it change
    // nothing.
    if (!sessions_.empty())
        recordLength_ = static_cast<int>(sessions_.front()->getStream()->size());
}

vesk::Ref<IInputClient::Session> InputClientReplay::getSession(int i)
{
    if (i < 0 || i >= getSessionCount())
        throw std::runtime_error("InputClientIP::getSession()");
    return sessions_[static_cast<std::size_t>(i)];
}

void InputClientReplay::sendMessage(const InputMessage& message)
{
    // The recorded words drive every ship; the local word of each frame is dropped.
    applyScreenMessage(message);
}

} // namespace trenzel
