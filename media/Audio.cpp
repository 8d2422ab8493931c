/*
 * Opens and closes SDL_mixer's device and passes volume, channel and music calls on to it. The
 * configuration's audio-available flag is the switch: openAudio sets it, closeAudio clears it, and
 * the other calls test it before they touch the mixer. Halting music, fading it out and cutting a
 * fade short go to media/AudioHold while a hold is on. The finished mix runs through one shared
 * limiter on SDL's audio thread.
 */
#include "media/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "config/Config.h"
#include "media/AudioHold.h"
#include "media/MixLimiter.h"

namespace trenzel {

namespace {

constexpr int frequency = 44100;
constexpr int channels = 2;
constexpr int chunkFrames = 4096;

// SDL's audio subsystem was started here, so closing the device stops it again.
bool startedSubsystem = false;

// Touched only by the audio thread while the device is open, and by openAudio before that.
MixLimiter limiter;

// Runs on the finished mix, after the channels and the music are added together. A stereo frame of
// 16-bit samples takes 4 bytes, so 16384 bytes are 4096 frames.
void limit(int, void* stream, int bytes, void*)
{
    limiter.process(static_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / 4);
}

} // namespace

bool isAudioAvailable()
{
    const Config* config = currentConfig();
    return config && config->audioAvailable();
}

bool openAudio(Config& config)
{
    if (config.audioAvailable())
        return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0)
            return false;
        startedSubsystem = true;
    }
    if (Mix_OpenAudio(frequency, AUDIO_S16LSB, channels, chunkFrames) < 0) {
        // A subsystem that was already running before this call stays up.
        if (startedSubsystem) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            startedSubsystem = false;
        }
        return false;
    }
    // Closing the device drops the effect again.
    limiter.reset();
    // Registered only after the reset, because from here on the audio thread may be using the
    // limiter.
    Mix_RegisterEffect(MIX_CHANNEL_POST, &limit, nullptr, nullptr);
    // Set before applyVolumes, which returns early while the flag is clear.
    config.setAudioAvailable(true);
    applyVolumes(config);
    return true;
}

void closeAudio(Config& config)
{
    if (!config.audioAvailable())
        return;
    Mix_CloseAudio();
    config.setAudioAvailable(false);
    if (startedSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        startedSubsystem = false;
    }
}

int musicVolumeOf(const Config& config) { return config.musicOff() ? 0 : config.bgmVolume(); }

int effectVolumeOf(const Config& config) { return config.effectsOff() ? 0 : config.seVolume(); }

void applyVolumes(const Config& config)
{
    if (!config.audioAvailable())
        return;
    Mix_VolumeMusic(musicMixVolume(musicVolumeOf(config)));
    Mix_Volume(-1, effectVolumeOf(config));
}

// Changes the stream alone, not the configuration, so the next applyVolumes puts the configured
// volume back.
void setMusicVolume(int volume)
{
    if (isAudioAvailable())
        Mix_VolumeMusic(musicMixVolume(volume));
}

void setEffectVolume(int volume)
{
    if (isAudioAvailable())
        Mix_Volume(-1, volume);
}

bool isChannelPlaying(int channel) { return isAudioAvailable() && Mix_Playing(channel) != 0; }

void haltChannel(int channel)
{
    if (isAudioAvailable() && Mix_Playing(channel))
        Mix_HaltChannel(channel);
}

void haltMusic()
{
    // Asked before the device, so a halt under a hold is remembered. releaseAudio ends its hold
    // before it calls back here, so that call reaches the mixer.
    if (isAudioHeld()) {
        holdMusicHalt();
        return;
    }
    if (isAudioAvailable())
        Mix_HaltMusic();
}

bool fadeOutMusic(int milliseconds)
{
    if (!isAudioAvailable())
        return true;
    if (isAudioHeld())
        return holdMusicFadeOut(milliseconds);
    if (Mix_FadingMusic() == MIX_FADING_IN) {
        Mix_HaltMusic();
        return true;
    }
    return Mix_FadeOutMusic(milliseconds) == 1;
}

void stopFadingMusic()
{
    if (isAudioHeld()) {
        holdMusicStopFading();
        return;
    }
    if (isAudioAvailable() && Mix_FadingMusic() == MIX_FADING_OUT && Mix_PlayingMusic())
        Mix_HaltMusic();
}

void pauseMusic()
{
    if (isAudioAvailable() && Mix_FadingMusic() == MIX_NO_FADING)
        Mix_PauseMusic();
}

void resumeMusic()
{
    if (isAudioAvailable())
        Mix_ResumeMusic();
}

bool isMusicPaused() { return isAudioAvailable() && Mix_PausedMusic() != 0; }

bool isMusicPlaying() { return isAudioAvailable() && Mix_PlayingMusic() != 0; }

int mixInputPeak()
{
    if (!isAudioAvailable())
        return 0;
    // The lock keeps the audio callback from updating the peak during the read.
    SDL_LockAudio();
    const int peak = limiter.inputPeak();
    SDL_UnlockAudio();
    return peak;
}

} // namespace trenzel
