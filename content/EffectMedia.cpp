#include "content/EffectMedia.h"

#include "world/IGame.h"

namespace trenzel {

namespace {
int lastDebrisFrame = -1;
} // namespace

// The resource manager's sounds are not in the program yet; until they are, nothing plays.
void playSound(const char*, int) {}

void playDebrisSound()
{
    const int frame = getGame().getFrame();
    if (frame == lastDebrisFrame)
        return;
    lastDebrisFrame = frame;
    playSound("explosion1.wav", SoundChannels::debris);
}

} // namespace trenzel
