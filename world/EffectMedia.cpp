/*
 * Finds sounds and textures by name through the resource manager in Services, and does nothing or
 * returns null when there is none.
 */
#include "world/EffectMedia.h"

#include <map>
#include <string>

#include "media/Audio.h"
#include "media/FrameSoundGate.h"
#include "media/IResource.h"
#include "media/ISound.h"
#include "vesk/Texture.h"
#include "world/IGame.h"
#include "world/Services.h"

namespace trenzel {

void playSound(const char* name, int channel)
{
    IResource* resource = Services::getResource();
    if (!resource)
        return;
    if (vesk::Ref<ISound> sound = resource->getSound(name))
        sound->play(channel, effectLoops);
}

void playDebrisSound()
{
    // One gate for the whole process, so all callers share its limit.
    static FrameSoundGate gate;
    IResource* resource = Services::getResource();
    if (!resource)
        return;
    // The frame is read only once a sound is found, so without a resource manager no current game
    // is needed.
    if (vesk::Ref<ISound> sound = resource->getSound("explosion1.wav"))
        gate.play(*sound, SoundChannel::debris, effectLoops, getGame().getFrame());
}

vesk::Texture* effectTexture(const char* name)
{
    IResource* resource = Services::getResource();
    return resource ? resource->getTexture(name).get() : nullptr;
}

} // namespace trenzel
