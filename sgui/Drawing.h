#pragma once
// Drawing routines of the toolkit, in the current window's coordinates.

#include "sgui/Geometry.h"

namespace sgui {

// One quad, texture coordinates (0, 1) at (left, bottom) ... (0, 0) at (left, top).
void fillRect(const Rect& rect);
// The four corners as a closed line loop.
void outlineRect(const Rect& rect);
void drawLine(Point a, Point b);
void setColor(const Color& color);
// The colour with its alpha multiplied by the factor.
void setColorScaled(const Color& color, float factor);

} // namespace sgui
