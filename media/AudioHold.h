#pragma once
// Holding the sound while a replay's seek steps the game unseen: effects stay silent, and what
// the game does to the music (a piece started, a fade-out begun, the stream halted) is only
// remembered, counted in game steps. Releasing the hold starts what a player who had watched
// those steps would hear now: the last piece, at the position it would have reached, still
// fading if its fade had not run out, or silence. Main thread only.

namespace trenzel {

class IMusic;

// Starts holding (again from step 0); effects and music calls are held until release.
void holdAudio();
bool isAudioHeld();
// One game step has passed under the hold.
void advanceHeldAudio();
// Ends the hold and applies the music that the held steps left.
void releaseAudio();

// The held side of the music calls, for Audio.cpp and Music.cpp: each answers what the mixer
// would have answered.
void holdMusicPlay(IMusic* piece, int loops);
bool holdMusicFadeOut(int milliseconds);
void holdMusicStopFading();
void holdMusicHalt();

} // namespace trenzel
