// Music on the mixer's one stream, captured through SDL's disk driver. The pieces are written by
// the test as WAV files in the mixer's own format, which it streams without conversion, so the
// capture can be compared sample by sample; one test plays the game's own Ogg music.

#include "media/Audio.h"
#include "media/Music.h"
#include "media/tests/AudioCapture.h"
#include "vesk/Object.h"
#include "vesk/tests/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace trenzel;
using namespace trenzel::test;

namespace {

// A rising tone on the left and a steady one on the right: no stretch of it repeats, so a
// capture shows where in the piece it is. It starts at full level, so its first frame is heard.
Samples piece(long frames, double base)
{
    Samples s(2 * frames);
    double phase = 0;
    for (long i = 0; i < frames; ++i) {
        phase += 2 * M_PI * (base + 200.0 * i / frames) / 44100.0;
        s[2 * i] = static_cast<std::int16_t>(std::lround(9000 * std::cos(phase)));
        s[2 * i + 1] = static_cast<std::int16_t>(std::lround(6000 * std::cos(2 * M_PI * 523.0 * i / 44100.0)));
    }
    return s;
}

// `frames` frames of the piece from frame `from` on, looping, scaled as the mixer scales music.
void appendPlayed(Samples& out, const Samples& data, long from, long frames, int volume)
{
    const long length = frameCount(data);
    for (long i = 0; i < frames; ++i)
        for (int c = 0; c < 2; ++c)
            out.push_back(musicSample(data[2 * ((from + i) % length) + c], volume));
}

void appendSilence(Samples& out, long frames) { out.insert(out.end(), 2 * frames, 0); }

class MusicOutput : public testing::Test {
protected:
    void SetUp() override
    {
        audio_.reset(new DiskAudio(config_, dir_ / "out.raw"));
        ASSERT_TRUE(audio_->opened()) << SDL_GetError();
    }
    void TearDown() override
    {
        audio_.reset();
        Services::clear();
    }

    // Writes the piece and loads it.
    vesk::Ref<Music> load(const std::string& name, const Samples& data)
    {
        writeWav(dir_ / name, data);
        vesk::Ref<Music> music(new Music);
        EXPECT_TRUE(music->load(dir_ / name)) << Mix_GetError();
        return music;
    }

    vesk::test::TempDir dir_;
    Config config_{dir_ / "config"};
    std::unique_ptr<DiskAudio> audio_;
};

TEST_F(MusicOutput, TheGamesOggMusicLoadsAndPlays)
{
    Music music;
    ASSERT_TRUE(music.load(std::string(TRENZEL_BINARY_DIR) + "/bin/resource/title.ogg")) << Mix_GetError();
    bool played = false;
    audio_->between([&] { played = music.play(musicLoops); });
    EXPECT_TRUE(played);
    audio_->wait(8 * chunkFrames);
    EXPECT_TRUE(isMusicPlaying());
    Samples out = audio_->finish();
    long start = firstSound(out);
    ASSERT_GE(start, 0) << "the music is silent";
    EXPECT_GT(rms(out, start, start + 6 * chunkFrames), 300.0);
}

TEST_F(MusicOutput, LoopsForeverWithoutAGap)
{
    const Samples data = piece(20000, 300);
    vesk::Ref<Music> music = load("loop.wav", data);
    audio_->between([&] { EXPECT_TRUE(music->play(musicLoops)); });
    audio_->wait(12 * chunkFrames);
    EXPECT_TRUE(isMusicPlaying());
    Samples out = audio_->finish();

    Samples model;
    appendPlayed(model, data, 0, 10 * chunkFrames, 96); // two full rounds and more
    EXPECT_TRUE(matchesModel(out, limited(model)));
}

TEST_F(MusicOutput, PauseHoldsThePieceAndResumeGoesOnWhereItStopped)
{
    const Samples data = piece(60000, 250);
    vesk::Ref<Music> music = load("pause.wav", data);
    long t0 = audio_->between([&] { music->play(musicLoops); });
    audio_->wait(3 * chunkFrames);
    long t1 = audio_->between([&] { pauseMusic(); });
    EXPECT_TRUE(isMusicPaused());
    audio_->wait(3 * chunkFrames);
    long t2 = audio_->between([&] { resumeMusic(); });
    EXPECT_FALSE(isMusicPaused());
    audio_->wait(4 * chunkFrames);
    Samples out = audio_->finish();

    Samples model;
    appendPlayed(model, data, 0, t1 - t0, 96);
    appendSilence(model, t2 - t1);
    appendPlayed(model, data, t1 - t0, 3 * chunkFrames, 96);
    EXPECT_TRUE(matchesModel(out, limited(model)));
}

TEST_F(MusicOutput, AFadeOutLowersThePieceChunkByChunkThenStopsIt)
{
    const Samples data = piece(30000, 400);
    vesk::Ref<Music> music = load("fade.wav", data);
    long t0 = audio_->between([&] { music->play(musicLoops); });
    audio_->wait(3 * chunkFrames);
    bool fading = false;
    long t1 = audio_->between([&] { fading = fadeOutMusic(500); });
    EXPECT_TRUE(fading);
    audio_->wait(10 * chunkFrames);
    EXPECT_FALSE(isMusicPlaying());
    Samples out = audio_->finish();

    const long offset = firstSound(out) - t0;
    ASSERT_GE(offset, 0);
    const double full = rms(out, offset + t0, offset + t1);
    EXPECT_GT(full, 3000.0);
    // Chunk by chunk from the fade's start: each quieter than the one before, silent once the
    // fade's time (500 ms, under six chunks) has passed, and silent from then on.
    const long start = offset + t1;
    double previous = full;
    long firstSilent = -1;
    for (long k = 0; start + (k + 1) * chunkFrames <= frameCount(out); ++k) {
        double level = rms(out, start + k * chunkFrames, start + (k + 1) * chunkFrames);
        if (firstSilent < 0) {
            if (level == 0)
                firstSilent = k;
            else
                EXPECT_LT(level, previous) << "chunk " << k;
        } else {
            EXPECT_EQ(level, 0) << "chunk " << k;
        }
        previous = level;
    }
    EXPECT_GE(firstSilent, 2) << "a fade, not a stop";
    EXPECT_LE(firstSilent, 6);
}

TEST_F(MusicOutput, AFadeOutWhileFadingInStopsAtOnce)
{
    const Samples data = piece(30000, 350);
    vesk::Ref<Music> music = load("fadein.wav", data);
    long t0 = audio_->between([&] { ASSERT_EQ(Mix_FadeInMusic(music->getHandle(), musicLoops, 5000), 0); });
    audio_->wait(3 * chunkFrames);
    bool answered = false, playingAfter = true;
    long t1 = audio_->between([&] {
        ASSERT_EQ(Mix_FadingMusic(), MIX_FADING_IN);
        answered = fadeOutMusic(900);
        playingAfter = isMusicPlaying();
    });
    EXPECT_TRUE(answered);
    EXPECT_FALSE(playingAfter);
    audio_->wait(4 * chunkFrames);
    Samples out = audio_->finish();

    const long offset = firstSound(out) - t0;
    ASSERT_GE(offset, 0);
    EXPECT_GT(rms(out, offset + t0, offset + t1), 0.0);
    EXPECT_EQ(peak(out, offset + t1, frameCount(out)), 0);
}

TEST_F(MusicOutput, DroppingALoadedPieceStopsWhateverPlays)
{
    const Samples first = piece(40000, 300), second = piece(40000, 600);
    vesk::Ref<Music> old = load("old.wav", first), next = load("next.wav", second);
    long t0 = audio_->between([&] { next->play(musicLoops); });
    audio_->wait(2 * chunkFrames);
    long t1 = audio_->between([&] { old.reset(); });
    EXPECT_FALSE(isMusicPlaying());
    audio_->wait(3 * chunkFrames);
    Samples out = audio_->finish();

    Samples model;
    appendPlayed(model, second, 0, t1 - t0, 96);
    appendSilence(model, 3 * chunkFrames);
    EXPECT_TRUE(matchesModel(out, limited(model)));
}

TEST_F(MusicOutput, FollowsTheMusicVolume)
{
    const Samples data = piece(30000, 300);
    config_.setBgmVolume(40);
    applyVolumes(config_);
    vesk::Ref<Music> music = load("volume.wav", data);
    long t0 = audio_->between([&] { music->play(musicLoops); });
    audio_->wait(2 * chunkFrames);
    // "BGM" switched off in the settings dialog.
    long t1 = audio_->between([&] { setMusicVolume(0); });
    audio_->wait(2 * chunkFrames);
    Samples out = audio_->finish();

    Samples model;
    appendPlayed(model, data, 0, t1 - t0, 40);
    appendSilence(model, 2 * chunkFrames);
    EXPECT_TRUE(matchesModel(out, limited(model)));
}

TEST_F(MusicOutput, APieceThatDoesNotLoadPlaysNothing)
{
    Music music;
    EXPECT_FALSE(music.load(dir_ / "missing.ogg"));
    EXPECT_FALSE(music.isLoaded());
    EXPECT_FALSE(music.play(musicLoops));
    writeWav(dir_ / "broken.ogg", piece(1000, 300)); // not Ogg inside
    EXPECT_FALSE(music.load(dir_ / "broken.ogg"));
    audio_->wait(2 * chunkFrames);
    EXPECT_FALSE(isMusicPlaying());
    EXPECT_EQ(firstSound(audio_->finish()), -1);
}

} // namespace
