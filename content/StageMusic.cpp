/*
 * Loads and loops a piece for the stage scripts. The result is empty without music, so a caller
 * must test it before use.
 */
#include "content/StageMusic.h"

#include "media/Audio.h"
#include "media/IMusic.h"
#include "media/IResource.h"
#include "world/Services.h"

namespace trenzel {

vesk::Ref<IMusic> playStageMusic(const std::string& name)
{
    IResource* resource = Services::getResource();
    if (!resource || !isAudioAvailable())
        return {};
    vesk::Ref<IMusic> music = resource->loadMusic(name);
    if (music)
        music->play(musicLoops);
    return music;
}

} // namespace trenzel
