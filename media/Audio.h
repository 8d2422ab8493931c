#pragma once
// The audio device, the volumes, and the operations on the mixer's music stream and effect
// channels. Every call first asks isAudioAvailable() and does nothing without a device, so the
// game runs silent on a machine without sound. Main thread only (the mixer mixes on SDL's audio
// thread, but nothing here runs there).

namespace trenzel {

class Config;

// The fixed channel of each kind of effect: a new effect of a kind cuts off the previous one of
// the same kind and never steals another kind's channel. The mixer keeps its 8 channels.
namespace SoundChannel {
constexpr int debris = 0;      // "explosion1.wav", at most once per game frame
constexpr int enemy = 1;       // "explosion2.wav"
constexpr int smallImpact = 2; // "explosion3.wav", "explosion4.wav"
constexpr int bigImpact = 3;   // "explosion5.wav"
constexpr int bossImpact = 4;  // "explosion6.wav"
constexpr int lockOn = 5;      // "lock.wav"
constexpr int charge = 6;      // "charge1.wav" ... "charge3.wav"
constexpr int warning = 7;     // "warning.wav"
constexpr int count = 8;
} // namespace SoundChannel

// Effects play once; music repeats forever.
constexpr int effectLoops = 0;
constexpr int musicLoops = -1;

// The configuration's audio-available flag; false while no configuration is registered.
bool isAudioAvailable();

// Opens the device (44100 Hz, signed 16-bit little-endian, stereo, 4096-frame chunks), starting
// SDL's audio subsystem first when it is not running. Only on success: sets the configuration's
// audio-available flag and applies its volumes. A missing device is no error: false, silence.
bool openAudio(Config& config);
// Closes the device and clears the flag; call it after every Music and Sound is gone.
void closeAudio(Config& config);

// Music: 0 with "bgm" off, else "bgm_volume". Effects, on all channels at once: 0 with "se"
// off, else "se_volume". The scale is the mixer's, 0 to 128; the music goes into the mix at a
// quarter of it and the limiter at the end of the mix gives that back (media/MixLimiter.h).
void applyVolumes(const Config& config);
int musicVolumeOf(const Config& config);
int effectVolumeOf(const Config& config);
void setMusicVolume(int volume);
void setEffectVolume(int volume);

bool isChannelPlaying(int channel);
// Stops the channel when it is playing.
void haltChannel(int channel);
void haltMusic();
// Music that is still fading in stops at once (true); otherwise a fade-out over the given time
// starts, answering whether the mixer took it. True without a device.
bool fadeOutMusic(int milliseconds);
// Ends a fade-out that has not finished by the time a screen changes.
void stopFadingMusic();
// The pause and continue screens: pauses the stream unless it is fading.
void pauseMusic();
void resumeMusic();
bool isMusicPaused();
bool isMusicPlaying();
// The loudest sample that reached the limiter since the device opened (32767 or more: the mix
// clipped before it); 0 without a device.
int mixInputPeak();

} // namespace trenzel
