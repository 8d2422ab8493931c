/*
 * Decodes a sample through the mixer and starts it on a channel; a null chunk_ marks a sound with
 * nothing to play.
 */
#include "media/Sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "media/Audio.h"
#include "media/AudioHold.h"
#include "media/MixLimiter.h"

namespace trenzel {

Sound::~Sound()
{
    if (chunk_)
        Mix_FreeChunk(chunk_);
}

bool Sound::load(const std::string& path)
{
    if (!isAudioAvailable())
        return false;
    if (chunk_) {
        Mix_FreeChunk(chunk_);
        // If loading then fails, play and the destructor find null, not a freed chunk.
        chunk_ = nullptr;
    }
    if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb"))
        chunk_ = Mix_LoadWAV_RW(file, 1); // the mixer closes the file
    if (chunk_)
        Mix_VolumeChunk(chunk_, mixInputVolume);
    return chunk_ != nullptr;
}

bool Sound::play(int channel, int loops)
{
    if (!isAudioAvailable() || isAudioHeld())
        return false;
    // Halting precedes the chunk check, so an empty Sound still silences the channel.
    if (channel != -1 && Mix_Playing(channel))
        Mix_HaltChannel(channel);
    if (!chunk_)
        return false;
    Mix_PlayChannelTimed(channel, chunk_, loops, -1);
    return true;
}

} // namespace trenzel
