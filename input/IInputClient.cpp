/*
 * Carries out the three screen messages through the installed screen control, as one shared
 * routine for the clients, and builds the participant record.
 */
#include "input/IInputClient.h"

#include <utility>

#include "input/ScreenControl.h"

namespace trenzel {

IInputClient::Session::Session(int playerIndex, std::string name, vesk::Ref<InputStream> stream)
    : playerIndex_(playerIndex), name_(std::move(name)), stream_(std::move(stream))
{
}

bool IInputClient::applyScreenMessage(const InputMessage& message)
{
    // With no screen control installed, these messages still count as handled: the answer depends
    // on the kind alone.
    IScreenControl* screens = getScreenControl();
    switch (message.kind) {
    case InputMessage::Pause:
        if (screens)
            screens->openPause();
        return true;
    case InputMessage::Resume:
        if (screens)
            screens->closePause();
        return true;
    case InputMessage::End:
        if (screens)
            screens->fadeToTitle();
        return true;
    default:
        return false;
    }
}

} // namespace trenzel
