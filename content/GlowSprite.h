#pragma once
// One additive camera-facing square of an effect texture, turned in the screen plane: the draw of
// the mines' wells and bursts. Draw code only; nothing without a GL context.

#include "vesk/vector4.h"

namespace trenzel {

// size is half the square's side, as the flames are sized; alpha 0 to 1 (clamped).
void drawGlowSprite(const char* texture, const vesk::vector4& position, float size, float degrees, float alpha);

} // namespace trenzel
