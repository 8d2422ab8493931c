#pragma once
// The line patterns of the backgrounds' textures: five walks of 250 one-pixel steps from the
// corner, heading along x; after each step, one time in twenty, the heading changes to `first`
// with the chance `firstChance`, else to `other`. Opaque black lines of width 3 on transparent
// black, which the shaders light up. The walks draw from the line generator only.

#include "vesk/vector2.h"

namespace vesk {
class FrameBufferObject;
} // namespace vesk

namespace trenzel {

struct LineWalkRule {
    float firstChance;
    vesk::vector2 first;
    vesk::vector2 other;
};

// Clears the buffer and paints the walks in its own pixel coordinates; lighting is on afterwards.
void paintLineWalks(vesk::FrameBufferObject& buffer, int width, int height, const LineWalkRule& rule);

} // namespace trenzel
