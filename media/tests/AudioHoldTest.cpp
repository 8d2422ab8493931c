// The sound held while a replay seeks: effects stay silent, and what the held steps did to the
// music is what plays once the hold ends. The mixer runs on SDL's disk driver.

#include "media/Audio.h"
#include "media/AudioHold.h"
#include "media/Music.h"
#include "media/Sound.h"
#include "media/tests/AudioCapture.h"
#include "vesk/Object.h"
#include "vesk/tests/TempDir.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace trenzel;
using namespace trenzel::test;

namespace {

class AudioHold : public testing::Test {
protected:
    void SetUp() override
    {
        audio_.reset(new DiskAudio(config_, dir_ / "out.raw"));
        ASSERT_TRUE(audio_->opened()) << SDL_GetError();
        writeWav(dir_ / "a.wav", Samples(2 * 44100, 3000));
        writeWav(dir_ / "b.wav", Samples(2 * 44100, 3000));
        ASSERT_TRUE(a_->load(dir_ / "a.wav")) << Mix_GetError();
        ASSERT_TRUE(b_->load(dir_ / "b.wav")) << Mix_GetError();
    }
    void TearDown() override
    {
        releaseAudio();
        a_.reset();
        b_.reset();
        audio_.reset();
        Services::clear();
    }
    static void steps(int n)
    {
        for (int i = 0; i < n; ++i)
            advanceHeldAudio();
    }

    vesk::test::TempDir dir_;
    Config config_{dir_ / "config"};
    std::unique_ptr<DiskAudio> audio_;
    vesk::Ref<Music> a_{new Music};
    vesk::Ref<Music> b_{new Music};
};

TEST_F(AudioHold, EffectsAreSilentWhileHeld)
{
    vesk::Ref<Sound> sound(new Sound);
    ASSERT_TRUE(sound->load(dir_ / "a.wav"));
    holdAudio();
    EXPECT_FALSE(sound->play(1, effectLoops));
    EXPECT_FALSE(Mix_Playing(1));
    releaseAudio();
    EXPECT_TRUE(sound->play(1, effectLoops));
}

// What the held steps did, and what the stream does once they are over.
struct Case {
    const char* name;
    std::function<void()> held; // the game's music calls under the hold, with its steps
    bool playing;               // the stream plays after the release
    bool fading;                // and fades out
};

TEST_F(AudioHold, TheHeldStepsDecideWhatPlaysAfterwards)
{
    const Case cases[] = {
        {"nothing held: the piece goes on", [] { steps(300); }, true, false},
        {"a new piece", [this] { b_->play(musicLoops); steps(30); }, true, false},
        {"a fade that ran out", [] { fadeOutMusic(1000); steps(60); }, false, false},
        {"a fade still running", [] { fadeOutMusic(1000); steps(30); }, true, true},
        {"a fade, then the boss's piece",
         [this] {
             fadeOutMusic(2500);
             steps(200);
             stopFadingMusic();
             b_->play(musicLoops);
             steps(10);
         },
         true, false},
        {"halted", [] { haltMusic(); steps(5); }, false, false},
        {"a second fade is refused while one runs",
         [] {
             EXPECT_TRUE(fadeOutMusic(1000));
             EXPECT_FALSE(fadeOutMusic(5000));
             steps(61);
         },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(a_->play(musicLoops));
        holdAudio();
        c.held();
        // Under the hold the stream is as it was.
        EXPECT_TRUE(Mix_PlayingMusic());
        EXPECT_EQ(Mix_FadingMusic(), MIX_NO_FADING);
        releaseAudio();
        EXPECT_EQ(Mix_PlayingMusic() != 0, c.playing);
        EXPECT_EQ(Mix_FadingMusic() == MIX_FADING_OUT, c.fading);
        Mix_HaltMusic();
    }
}

} // namespace
