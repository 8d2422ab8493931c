#pragma once
// The sounds and textures of the enemies and effects, by name from the resource manager. Playing
// takes nothing from the game's generator and changes no game state, so it is safe in the step;
// without a resource manager or an audio device (headless) nothing plays.

namespace vesk {
class Texture;
} // namespace vesk

namespace trenzel {

void playSound(const char* name, int channel);
// "explosion1.wav" on the debris channel, at most once per game frame for all debris together.
void playDebrisSound();
// The texture of that name, or null without a resource manager. Draw code only.
vesk::Texture* effectTexture(const char* name);

} // namespace trenzel
