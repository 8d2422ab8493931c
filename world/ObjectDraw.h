#pragma once
// The GL side of the attribute templates' draw operations. The templates prepare everything on
// the CPU (matrices, meshes, colours, point lists) and hand it here; nothing of the step calls
// these, so the simulation runs without a GL context.
//
// Until the GL toolkit (textures, vertex buffers, the "cube" model) is in place these draw
// nothing.

#include <vector>

#include "vesk/matrix44.h"
#include "vesk/vector4.h"

namespace vesk {
class ITexture;
} // namespace vesk

namespace trenzel {

// Interleaved vertices of 12 floats: texture (2), colour (4), normal (3), position (3).
constexpr int boxVertexFloats = 12;
constexpr int boxVertexCount = 24;

// Quads of interleaved vertices under m (modelview saved and restored around them).
void drawQuads(const vesk::matrix44& m, const float* vertices, int vertexCount);
// The shared "cube" model (a unit cube about the origin) under m.
void drawCubeModel(const vesk::matrix44& m);
// Cubes under each of count matrices of 16 floats, in one batch.
void drawCubeBatch(const std::vector<float>& matrices, int count);
// The front faces' emission colour.
void setEmission(const float rgba[4]);
// A white bar of alpha 0.5, length long and 5 high, at the point's place on the 640 × 480 screen.
void drawLifeGauge(const vesk::vector4& position, float length);
// Textured quads under each of count matrices of 16 floats, in one batch; the colour is opaque
// white afterwards.
void drawSpriteBatch(const std::vector<float>& matrices, int count, vesk::ITexture* texture);
// A ribbon of the given width through the points (oldest first), turned toward the camera,
// textured and blended additively without depth writes; the previous state is restored.
void drawRibbon(const std::vector<vesk::vector4>& points, float width, vesk::ITexture* texture);

} // namespace trenzel
