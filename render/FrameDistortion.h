#pragma once
// The impacts' distortion: the picture (the game's back-buffer copy, taken at most once per
// frame and shared with the bloom) drawn once more over the screen, a little larger, so that it
// seems to burst outward for a moment. Impacts call these from their draw; with "noblur" on (or without a GL context) they
// draw nothing and take no copy, while the impacts' lights and pushes go on as before.

namespace trenzel {

// Whether the distortion draws at all now.
bool isFrameDistortionOn();

// Grows the picture by up to `stretch` units on each side in proportion to the impact's place
// (x, y) on the 640 × 480 screen (y downward), so that this point stays fixed and the rest moves
// away from it. Colour (1, 0.92, 0.86) with the given alpha (the impact's fade × strength).
void drawImpactDistortion(float x, float y, float alpha);

// Stretches the picture by `stretch` units along the screen direction (dx, dy) (a unit vector,
// y downward): the edge on that side moves out, the opposite one stays. Tinted blue like the
// blast's light.
void drawDirectionalDistortion(float dx, float dy, float alpha);

// The units the picture grows by at most on a side.
constexpr float distortionStretch = 10.0f;

} // namespace trenzel
