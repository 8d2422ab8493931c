/*
 * Records the sound and frame before playing, so a refused start also blocks repeats in that
 * frame.
 */
#include "media/FrameSoundGate.h"

#include "media/ISound.h"

namespace trenzel {

bool FrameSoundGate::play(ISound& sound, int channel, int loops, int frame)
{
    if (lastSound_ == &sound && lastFrame_ == frame)
        return false;
    lastSound_ = &sound;
    lastFrame_ = frame;
    return sound.play(channel, loops);
}

} // namespace trenzel
