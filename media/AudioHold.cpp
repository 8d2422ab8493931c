#include "media/AudioHold.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "media/Audio.h"
#include "media/IMusic.h"
#include "vesk/Object.h"

namespace trenzel {

namespace {

constexpr int stepsPerSecond = 60;

struct Hold {
    bool on = false;
    int step = 0;
    // Whether any music call came while held; if none, the stream is left as it was.
    bool changed = false;
    // What the stream was doing when the hold began.
    bool playingBefore = false;
    // The piece started under the hold (it is the resource manager's current one too).
    vesk::Ref<IMusic> piece;
    int loops = 0;
    int pieceStep = 0;
    bool halted = false;
    bool fading = false;
    int fadeStep = 0;
    int fadeMilliseconds = 0;
};

Hold hold;

int millisecondsSince(int step) { return (hold.step - step) * 1000 / stepsPerSecond; }

// A fade that has run its time has ended the music.
void settle()
{
    if (hold.fading && millisecondsSince(hold.fadeStep) >= hold.fadeMilliseconds) {
        hold.fading = false;
        hold.halted = true;
    }
}

bool heldPlaying()
{
    settle();
    return !hold.halted && (hold.piece || hold.playingBefore);
}

} // namespace

void holdAudio()
{
    hold = Hold();
    hold.on = true;
    hold.playingBefore = isMusicPlaying();
}

bool isAudioHeld() { return hold.on; }

void advanceHeldAudio()
{
    if (hold.on)
        ++hold.step;
}

void releaseAudio()
{
    if (!hold.on)
        return;
    settle();
    Hold was = hold;
    hold = Hold();
    if (!was.changed || !isAudioAvailable())
        return;
    if (was.halted) {
        haltMusic();
        return;
    }
    if (was.piece) {
        was.piece->play(was.loops);
        const double seconds = static_cast<double>(was.step - was.pieceStep) / stepsPerSecond;
        // Past a piece's end (it loops) the mixer refuses; it then plays from its start.
        if (seconds > 0.5)
            Mix_SetMusicPosition(seconds);
    }
    if (was.fading)
        Mix_FadeOutMusic(was.fadeMilliseconds - (was.step - was.fadeStep) * 1000 / stepsPerSecond);
}

void holdMusicPlay(IMusic* piece, int loops)
{
    hold.changed = true;
    hold.piece = piece;
    hold.loops = loops;
    hold.pieceStep = hold.step;
    hold.halted = false;
    hold.fading = false;
}

bool holdMusicFadeOut(int milliseconds)
{
    // As the mixer: nothing to fade, or a fade already running, is refused.
    if (!heldPlaying() || hold.fading)
        return false;
    hold.changed = true;
    hold.fading = true;
    hold.fadeStep = hold.step;
    hold.fadeMilliseconds = milliseconds;
    return true;
}

void holdMusicStopFading()
{
    if (heldPlaying() && hold.fading) {
        hold.changed = true;
        hold.fading = false;
        hold.halted = true;
    }
}

void holdMusicHalt()
{
    hold.changed = true;
    hold.fading = false;
    hold.halted = true;
}

} // namespace trenzel
