#include "media/Music.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "media/Audio.h"
#include "media/AudioHold.h"

namespace trenzel {

Music::~Music()
{
    if (!music_)
        return;
    // Freeing a piece that is fading out would wait for the fade; halting first does not.
    if (isAudioAvailable())
        Mix_HaltMusic();
    Mix_FreeMusic(music_);
}

bool Music::load(const std::string& path)
{
    if (!isAudioAvailable())
        return false;
    if (music_) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    music_ = Mix_LoadMUS(path.c_str());
    return music_ != nullptr;
}

bool Music::play(int loops)
{
    if (!isAudioAvailable())
        return false;
    if (isAudioHeld()) {
        holdMusicPlay(this, loops);
        return music_ != nullptr;
    }
    Mix_RewindMusic();
    return music_ && Mix_PlayMusic(music_, loops) == 0;
}

} // namespace trenzel
