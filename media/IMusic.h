#pragma once
// A piece of music as the screens and scenes hold it.

#include "vesk/RefCounter.h"

namespace trenzel {

// KEEP THE ORDER OF THE VIRTUAL OPERATIONS.
class IMusic : public RefCounter {
public:
    ~IMusic() override = default;
    // From the start on the mixer's one music stream; loops −1 repeats forever. False without a
    // device, without a loaded piece, or when the mixer refuses.
    virtual bool play(int loops) = 0;
};

} // namespace trenzel
