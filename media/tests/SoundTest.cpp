// Sound effects through the real mixer on SDL's disk driver: the captured output is compared
// sample by sample with what the mixer must produce (AudioCapture.h), using the game's own
// generated effects. Also the game without a device, and the once-per-frame gate.

#include "media/Audio.h"
#include "media/FrameSoundGate.h"
#include "media/HeadlessResource.h"
#include "media/MixLimiter.h"
#include "media/Music.h"
#include "media/ResourceTable.h"
#include "media/Sound.h"
#include "media/tests/AudioCapture.h"
#include "vesk/Object.h"
#include "vesk/tests/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <vector>

using namespace trenzel;
using namespace trenzel::test;

namespace {

// Ends in a slash because load() appends the bare file name to it.
const std::string packed = std::string(TRENZEL_BINARY_DIR) + "/mediagen/pack/";

// Tests load an effect, start it inside between(), wait for it to ring out, then compare the
// finished capture with a model built from the same chunks. The frame that between() returns is
// the start position given to the model, so nothing depends on when the test thread happens to
// run.
class SoundOutput : public testing::Test {
protected:
    void SetUp() override
    {
        audio_.reset(new DiskAudio(config_, dir_ / "out.raw"));
        ASSERT_TRUE(audio_->opened()) << SDL_GetError();
    }
    void TearDown() override
    {
        // The device goes first, while config_ and the registered services still exist.
        audio_.reset();
        Services::clear();
    }

    vesk::Ref<Sound> load(const std::string& name)
    {
        vesk::Ref<Sound> sound(new Sound);
        EXPECT_TRUE(sound->load(packed + name)) << name;
        return sound;
    }
    // The effect's length in output frames.
    static long lengthOf(const Sound& sound) { return static_cast<long>(sound.getChunk()->alen / 4); }

    // Declared before config_, whose initializer uses it; audio_ comes last and so would also be
    // destroyed first.
    vesk::test::TempDir dir_;
    Config config_{dir_ / "config"};
    std::unique_ptr<DiskAudio> audio_;
};

// No volume is set here, so the 96 in the model is what a fresh configuration has to give.
TEST_F(SoundOutput, AnEffectReachesTheOutputAtTheEffectVolume)
{
    vesk::Ref<Sound> sound = load("explosion1.wav");
    audio_->wait(2 * chunkFrames);
    bool played = false;
    long at = audio_->between([&] { played = sound->play(SoundChannel::debris, effectLoops); });
    EXPECT_TRUE(played);
    // Waits one chunk longer than the model is long, so the capture covers the whole effect and
    // the silence compared after it.
    audio_->wait(lengthOf(*sound) + 2 * chunkFrames);
    Samples out = audio_->finish();

    Samples model = mixModel({{SoundChannel::debris, at, sound->getChunk(), 96}}, at + lengthOf(*sound) + chunkFrames);
    EXPECT_TRUE(matchesModel(out, model));
    // Guards against an agreement of two silences: the captured stretch must also carry real
    // signal, on the 16-bit sample scale.
    long start = firstSound(out);
    EXPECT_GT(rms(out, start, start + lengthOf(*sound)), 500.0);
}

TEST_F(SoundOutput, AnEffectCutsOffTheLastOneOfItsOwnChannelOnly)
{
    vesk::Ref<Sound> big = load("explosion4.wav"), small = load("explosion3.wav"), lock = load("lock.wav");
    audio_->wait(chunkFrames);
    long t0 = audio_->between([&] { big->play(SoundChannel::smallImpact, effectLoops); });
    audio_->wait(2 * chunkFrames);
    // The lock sound starts first and must outlive the cut on the impact channel.
    bool lockStillPlaying = false;
    // Both effects start in one callback and so share the start frame t1. The lock channel is
    // queried after the cut on the impact channel, which shows that the cut left it alone.
    long t1 = audio_->between([&] {
        lock->play(SoundChannel::lockOn, effectLoops);
        small->play(SoundChannel::smallImpact, effectLoops);
        lockStillPlaying = isChannelPlaying(SoundChannel::lockOn);
    });
    // If explosion4 had already ended there would be nothing to cut, and the comparison below
    // would prove nothing.
    ASSERT_LT(t1, t0 + lengthOf(*big)) << "the mixer ran ahead; explosion4 had ended already";
    EXPECT_TRUE(lockStillPlaying);
    audio_->wait(lengthOf(*small) + 2 * chunkFrames);
    Samples out = audio_->finish();

    const long frames = t1 + lengthOf(*small) + chunkFrames;
    // In the model a later entry on the same channel ends the earlier one, so explosion4 sounds
    // only from t0 to t1.
    Samples model = mixModel({{SoundChannel::smallImpact, t0, big->getChunk(), 96},
                              {SoundChannel::lockOn, t1, lock->getChunk(), 96},
                              {SoundChannel::smallImpact, t1, small->getChunk(), 96}},
                             frames);
    EXPECT_TRUE(matchesModel(out, model));
    // The same starts with explosion4 left to ring on give a different output.
    Samples uncut = mixModel({{SoundChannel::smallImpact, t0, big->getChunk(), 96},
                              {SoundChannel::lockOn, t1, lock->getChunk(), 96},
                              {SoundChannel::bigImpact, t1, small->getChunk(), 96}},
                             frames);
    // Shows that the comparison is fine enough to notice a missing cut; otherwise the match above
    // would say little.
    EXPECT_FALSE(matchesModel(out, uncut));
}

// Atomic because SDL_mixer may run the callback on its audio thread while the test reads the
// count.
std::atomic<int> finishedOnDebris{0};

// SDL_mixer calls this when a channel ends by itself and also when a new start replaces what it
// was playing. It must not call back into the mixer.
void countFinished(int channel)
{
    if (channel == SoundChannel::debris)
        ++finishedOnDebris;
}

TEST_F(SoundOutput, TwoDebrisHitsInOneFrameStartTheEffectOnce)
{
    vesk::Ref<Sound> debris = load("explosion1.wav");
    // Two starts at the same mixer position would sound just like one in the capture, so the count
    // of ended plays is what exposes a second start.
    Mix_ChannelFinished(&countFinished);
    // The counter outlives a single test, so it is set back before the first play.
    finishedOnDebris = 0;
    FrameSoundGate gate;
    audio_->wait(chunkFrames);
    bool first = false, second = false, next = false;
    long a0 = audio_->between([&] {
        // Both calls name frame 10, and the gate goes by that number and not by elapsed time: the
        // first starts the sound, the second is refused.
        first = gate.play(*debris, SoundChannel::debris, effectLoops, 10);
        second = gate.play(*debris, SoundChannel::debris, effectLoops, 10);
    });
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    // A second start would have halted the first one.
    EXPECT_EQ(finishedOnDebris.load(), 0);
    audio_->wait(chunkFrames);
    // A new frame number opens the gate again, whether or not the first play is still sounding; if
    // it is, it gets cut at a1.
    long a1 = audio_->between([&] { next = gate.play(*debris, SoundChannel::debris, effectLoops, 11); });
    EXPECT_TRUE(next);
    audio_->wait(lengthOf(*debris) + 2 * chunkFrames);
    // Unhooked before the capture is finished, so that channels stopped from here on are no longer
    // counted.
    Mix_ChannelFinished(nullptr);
    Samples out = audio_->finish();

    Samples model = mixModel({{SoundChannel::debris, a0, debris->getChunk(), 96},
                              {SoundChannel::debris, a1, debris->getChunk(), 96}},
                             a1 + lengthOf(*debris) + chunkFrames);
    EXPECT_TRUE(matchesModel(out, model));
}

TEST_F(SoundOutput, SeOffStartsEffectsSilentlyAndSwitchingItOnMakesLaterOnesAudible)
{
    vesk::Ref<Sound> lock = load("lock.wav");
    // The switch wins over the volume: with 80 set but effects off, the effective volume is 0. The
    // 80 has to survive for the later switch back on.
    config_.setEffectsOff(true);
    config_.setSeVolume(80);
    // SetUp opened the device with the earlier settings, so the changed ones have to be passed on
    // to the mixer.
    applyVolumes(config_);
    audio_->wait(chunkFrames);
    bool started = false, playing = false;
    long silent = audio_->between([&] {
        started = lock->play(SoundChannel::lockOn, effectLoops);
        playing = isChannelPlaying(SoundChannel::lockOn);
    });
    EXPECT_TRUE(started);
    EXPECT_TRUE(playing);
    // The silent play must be over before the volume rises. Volume belongs to the channel, so a
    // remaining tail would become audible and break the model's 0 for the first play.
    audio_->wait(lengthOf(*lock) + chunkFrames);
    // What the settings dialog does when "SE" is switched on.
    config_.setEffectsOff(false);
    setEffectVolume(effectVolumeOf(config_));
    long audible = audio_->between([&] { lock->play(SoundChannel::lockOn, effectLoops); });
    audio_->wait(lengthOf(*lock) + chunkFrames);
    Samples out = audio_->finish();

    Samples model = mixModel({{SoundChannel::lockOn, silent, lock->getChunk(), 0},
                              {SoundChannel::lockOn, audible, lock->getChunk(), 80}},
                             audible + lengthOf(*lock) + chunkFrames);
    EXPECT_TRUE(matchesModel(out, model));
}

// The busiest moment there can be: the loudest effect on every channel at once over the loudest
// music, everything at full volume, more than even the mix's headroom holds (the mixer clips
// inside). The limiter still keeps the output below full scale, and loud.
TEST_F(SoundOutput, EveryChannelOverTheMusicAtFullVolumeStaysBelowFullScale)
{
    // Indexed by channel number: the entry at position i is played on channel i.
    const char* loudest[SoundChannel::count] = {"explosion1.wav", "explosion2.wav", "explosion4.wav",
                                                "explosion5.wav", "explosion6.wav", "lock.wav",
                                                "charge3.wav", "warning.wav"};
    std::vector<vesk::Ref<Sound>> sounds;
    long longest = 0;
    for (const char* name : loudest) {
        sounds.push_back(load(name));
        longest = std::max(longest, lengthOf(*sounds.back()));
    }
    vesk::Ref<Music> music(new Music);
    ASSERT_TRUE(music->load(std::string(TRENZEL_BINARY_DIR) + "/bin/resource/boss.ogg")) << Mix_GetError();
    setMusicVolume(128);
    setEffectVolume(128);
    audio_->between([&] { EXPECT_TRUE(music->play(musicLoops)); });
    audio_->wait(2 * chunkFrames);
    // Twice, the second time over the tails of the first.
    for (int round = 0; round < 2; ++round) {
        // One callback starts all the effects together, so that their loud openings add up in the
        // same stretch of output.
        audio_->between([&] {
            for (int channel = 0; channel < SoundChannel::count; ++channel)
                EXPECT_TRUE(sounds[channel]->play(channel, effectLoops));
        });
        audio_->wait(chunkFrames);
    }
    audio_->wait(longest + chunkFrames);
    Samples out = audio_->finish();

    const long start = firstSound(out);
    // A negative start means that no sound was found; stopping here also keeps the peak search
    // from getting a bad range.
    ASSERT_GE(start, 0);
    const int outPeak = peak(out, start, frameCount(out));
    // The ceiling is a fraction of full scale, so it is scaled to 16-bit samples before comparing.
    EXPECT_LE(outPeak, std::lround(MixLimiter::ceiling * 32767));
    // Not implied by the line above: a ceiling of 1.0 would let 32767 pass there, but not here.
    EXPECT_LT(outPeak, 32767);
    EXPECT_GT(outPeak, 0.8 * MixLimiter::ceiling * 32767) << "limited, not muted";
}

// The switches and the two volume settings are the input; the remaining fields are the expected
// results.
struct VolumeCase {
    bool musicOff, effectsOff;
    int bgmVolume, seVolume;
    int music, effects;
    int mixerMusic; // the music goes into the mix at a quarter; the limiter gives it back
};

// Not built on SoundOutput, whose SetUp opens the device before a test body could change the
// settings.
class AudioVolumes : public testing::TestWithParam<VolumeCase> {};

TEST_P(AudioVolumes, FollowTheSwitchesAndTheVolumeSettings)
{
    const VolumeCase& c = GetParam();
    vesk::test::TempDir dir;
    Config config(dir / "config");
    config.setMusicOff(c.musicOff);
    config.setEffectsOff(c.effectsOff);
    config.setBgmVolume(c.bgmVolume);
    config.setSeVolume(c.seVolume);
    EXPECT_EQ(musicVolumeOf(config), c.music);
    EXPECT_EQ(effectVolumeOf(config), c.effects);
    {
        // The inner scope closes the device before the services are cleared.
        DiskAudio audio(config, dir / "out.raw");
        ASSERT_TRUE(audio.opened());
        // In SDL_mixer a volume of -1 only asks for the current value and changes nothing.
        EXPECT_EQ(Mix_VolumeMusic(-1), c.mixerMusic);
        for (int channel = 0; channel < SoundChannel::count; ++channel)
            EXPECT_EQ(Mix_Volume(channel, -1), c.effects) << channel;
    }
    Services::clear();
}

// The case with music at 50 pins the rounding: a quarter is 12.5 and the mixer must hold 13. The
// others divide evenly, such as 96 to 24 and 128 to 32.
INSTANTIATE_TEST_SUITE_P(Settings, AudioVolumes,
                         testing::Values(VolumeCase{false, false, 96, 96, 96, 96, 24},
                                         VolumeCase{true, false, 96, 40, 0, 40, 0},
                                         VolumeCase{false, true, 128, 112, 128, 0, 32},
                                         VolumeCase{false, false, 50, 16, 50, 16, 13},
                                         VolumeCase{true, true, 16, 16, 0, 0, 0}));

// Without a device every call is a no-op and every play answers false.
TEST(NoAudioDevice, EverythingIsSilentAndNothingFails)
{
    vesk::test::TempDir dir;
    Config config(dir / "config");
    Services::setConfig(&config);
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(openAudio(config));
    // The failed open must be recorded in the configuration and, as checked next, must not leave
    // SDL's audio subsystem initialized.
    EXPECT_FALSE(config.audioAvailable());
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));

    Sound sound;
    EXPECT_FALSE(sound.load(packed + "lock.wav"));
    EXPECT_FALSE(sound.play(SoundChannel::lockOn, effectLoops));
    // To SDL_mixer, channel -1 means the first free one; without a device that has to fail as
    // well.
    EXPECT_FALSE(sound.play(-1, effectLoops));
    Music music;
    EXPECT_FALSE(music.load(std::string(TRENZEL_BINARY_DIR) + "/bin/resource/title.ogg"));
    EXPECT_FALSE(music.play(musicLoops));
    // The exception among these calls: it answers true although there is no music to fade.
    EXPECT_TRUE(fadeOutMusic(900));
    EXPECT_FALSE(isChannelPlaying(SoundChannel::lockOn));
    EXPECT_FALSE(isMusicPlaying());
    EXPECT_FALSE(isMusicPaused());
    // These calls have no result to check; the test is that they return without a device,
    // closeAudio() included.
    haltChannel(SoundChannel::lockOn);
    haltMusic();
    stopFadingMusic();
    pauseMusic();
    resumeMusic();
    applyVolumes(config);
    setMusicVolume(128);
    setEffectVolume(128);
    closeAudio(config);

    HeadlessResource resource;
    // Each known name must still yield an object that can be called, so callers need no null check
    // when there is no audio.
    for (const char* name : soundNames)
        EXPECT_FALSE(resource.getSound(name)->play(SoundChannel::debris, effectLoops)) << name;
    EXPECT_FALSE(resource.loadMusic("title.ogg")->play(musicLoops));
    Services::clear();
    EXPECT_FALSE(isAudioAvailable()); // no configuration at all
}

// --- The gate on its own ---------------------------------------------------------------------

class CountingSound : public ISound {
public:
    // Answers true each time, so a false seen through the gate can only be the gate's own
    // decision.
    bool play(int channel, int loops) override
    {
        ++plays;
        lastChannel = channel;
        lastLoops = loops;
        return true;
    }
    // Starts at -2 because -1 is a meaningful channel and loop count in SDL_mixer and could hide a
    // call that never came.
    int plays = 0, lastChannel = -2, lastLoops = -2;
};

TEST(FrameSoundGate, StartsASoundOncePerFrame)
{
    CountingSound a, b;
    FrameSoundGate gate;
    struct Step {
        CountingSound* sound;
        int frame;
        bool played;
    };
    // One gate runs through all steps, so their order matters. It has to remember only the last
    // sound started and its frame: a starts in frame 1, then b, and then a may start again in
    // frame 1.
    const Step steps[] = {
        {&a, 0, true},  // frame 0 is a frame like any other
        {&a, 0, false}, // the same sound again in the same frame
        {&a, 0, false},
        {&a, 1, true},  // next frame
        {&b, 1, true},  // another sound in the same frame
        {&a, 1, true},  // the last one started was b
        {&a, 1, false},
        {&a, 5, true},
    };
    for (const Step& step : steps) {
        // The count is compared as well as the answer: a refused play must not reach the sound at
        // all.
        int before = step.sound->plays;
        EXPECT_EQ(gate.play(*step.sound, SoundChannel::debris, effectLoops, step.frame), step.played);
        EXPECT_EQ(step.sound->plays - before, step.played ? 1 : 0);
    }
    // The gate has to pass channel and loop count on unchanged.
    EXPECT_EQ(a.lastChannel, SoundChannel::debris);
    EXPECT_EQ(a.lastLoops, effectLoops);
}

} // namespace
