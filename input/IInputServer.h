#pragma once
// The host's relay of every client's messages. Its thread runs the accept loop.

#include "vesk/Thread.h"

namespace trenzel {

// KEEP THE ORDER OF THE VIRTUAL OPERATIONS (after the thread's).
class IInputServer : public vesk::Thread {
public:
    // The 10 ms step: collect what every client sent, add the status lines, send it to all.
    virtual void relay() = 0;
};

} // namespace trenzel
