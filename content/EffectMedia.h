#pragma once
// The sounds the enemies and effects play, by name on their fixed channels. Playing takes nothing
// from the game's generator and changes no game state, so it is safe in the step; without an
// audio device (headless) nothing plays.

namespace trenzel {

namespace SoundChannels {
constexpr int debris = 0;
constexpr int smallImpact = 2;
constexpr int bigImpact = 3;
constexpr int bossImpact = 4;
constexpr int warning = 7;
} // namespace SoundChannels

void playSound(const char* name, int channel);
// "explosion1.wav" on the debris channel, at most once per game frame for all debris together.
void playDebrisSound();

} // namespace trenzel
