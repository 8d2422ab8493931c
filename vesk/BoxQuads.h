#pragma once
// The six faces of an axis-aligned box as 24 quad vertices, normal then position (GL_N3F_V3F).

#include <array>

#include "vesk/vector4.h"

namespace vesk {

constexpr int boxQuadVertexCount = 24;
constexpr int boxQuadFloatCount = boxQuadVertexCount * 6;

// The box whose per-axis maximum and minimum come from the two corners, faces in the order +x,
// −x, +y, −y, +z, −z, each wound counter-clockwise seen from outside and each vertex carrying its
// face's outward unit normal. Writing a for a maximum and b for a minimum coordinate: +x (a,a,a)
// (a,b,a) (a,b,b) (a,a,b); −x (b,a,a) (b,a,b) (b,b,b) (b,b,a); +y (a,a,a) (a,a,b) (b,a,b) (b,a,a);
// −y (a,b,a) (b,b,a) (b,b,b) (a,b,b); +z (a,a,a) (b,a,a) (b,b,a) (a,b,a); −z (a,a,b) (a,b,b)
// (b,b,b) (b,a,b). This is the model "cube".
std::array<float, boxQuadFloatCount> boxToQuads(const vector4& corner1, const vector4& corner2);
// The same written to out (boxQuadFloatCount floats, e.g. a mapped vertex buffer).
void boxToQuads(const vector4& corner1, const vector4& corner2, float* out);

} // namespace vesk
