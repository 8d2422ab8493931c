#pragma once
// Engine flames: "burner.png" squares facing the camera at fixed points of an enemy, drawn
// additively over its body. Draw code only; the points and sizes are plain arithmetic so that
// they can be checked without a GL context.

#include <vector>

#include "vesk/matrix44.h"
#include "vesk/vector4.h"

namespace trenzel {

// One flame: its centre in world coordinates and its size, half the side of its square (as
// every camera-facing sprite of the ship and the weapons is sized).
struct Burner {
    vesk::vector4 position;
    float size;
};

// The flickering size base + swing × sin(frame × degreesPerFrame).
float burnerSize(float base, float swing, int frame, float degreesPerFrame);
// A flame at the point of the owner's frame (owner is the owner's world matrix).
Burner burnerAt(const vesk::matrix44& owner, const vesk::vector4& local, float size);
// The flames as camera-facing squares of the current game, in one batch. Nothing without GL.
void drawBurners(const std::vector<Burner>& burners);

} // namespace trenzel
