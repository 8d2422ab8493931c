#pragma once

#include "sgui/Object.h"

namespace sgui {

class Event;

// Something that receives toolkit events from the application's dispatcher.
class EventClient : public Object {
public:
    EventClient() = default;
    // Unsubscribes from every event type.
    ~EventClient() override;

    // Asks for events of this type; the newest subscriber of a type is asked first. Subscribing
    // twice to one type changes nothing.
    virtual void subscribe(int type);
    // Queues the event (the dispatcher owns it from here); callable from any thread.
    virtual void post(Event* event);
    // Answers true when the event was taken; the dispatcher counts the answers on the event.
    virtual bool handleEvent(Event* event);
};

} // namespace sgui
