/*
 * Loops input words straight back into the single participant's stream and passes other messages
 * to the shared screen handling.
 */
#include "input/InputClientLocal.h"

#include <stdexcept>

namespace trenzel {

InputClientLocal::InputClientLocal(const std::string& name)
    : session_(new Session(0, name, vesk::Ref<InputStream>(new InputStream)))
{
}

vesk::Ref<IInputClient::Session> InputClientLocal::getSession(int i)
{
    // The same text as the network client's error, by design.
    if (i != 0)
        throw std::runtime_error("InputClientIP::getSession()");
    return session_;
}

void InputClientLocal::sendMessage(const InputMessage& message)
{
    if (message.kind == InputMessage::Input) {
        // The participant has index 0, so a word sent for player 1 is dropped here.
        if (message.playerIndex() == session_->getPlayerIndex())
            session_->getStream()->append(message.inputWord());
        return;
    }
    applyScreenMessage(message);
}

} // namespace trenzel
