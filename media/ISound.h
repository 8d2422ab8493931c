#pragma once
// A sound effect as game objects hold it.

#include "vesk/RefCounter.h"

namespace trenzel {

// KEEP THE ORDER OF THE VIRTUAL OPERATIONS.
class ISound : public RefCounter {
public:
    ~ISound() override = default;
    // Starts the effect on a channel (see SoundChannel), cutting off what that channel plays;
    // loops 0 plays it once. False without a device or without a loaded sample.
    virtual bool play(int channel, int loops) = 0;
};

} // namespace trenzel
