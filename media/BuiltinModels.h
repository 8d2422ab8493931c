#pragma once
// The three vertex models that come from no file, all drawn as quads.

#include <array>

#include "vesk/Object.h"

namespace trenzel {

class VertexBufferObject;

// "plane": a square of side 2 in the plane x = 0 facing +x; per vertex s, t, then x, y, z
// (GL_T2F_V3F, 20 bytes apart).
constexpr int planeVertexCount = 4;
constexpr std::array<float, 20> planeVertices = {
    0, 0, 0, 1, 1,  //
    0, 1, 0, -1, 1, //
    1, 1, 0, -1, -1, //
    1, 0, 0, 1, -1, //
};
// "cube": the box from (−7, −7, −7) to (7, 7, 7), normal then position (GL_N3F_V3F, 24 bytes).
constexpr float cubeHalfSide = 7.0f;
// "generic": scratch space, 24 vertices of texture, normal and position (GL_T2F_N3F_V3F,
// 32 bytes), zero at start and always in client memory.
constexpr int genericVertexCount = 24;

// usage is a GL buffer usage (the resource manager gives GL_STATIC_DRAW), or 0 for client
// memory, which needs no GL context.
vesk::Ref<VertexBufferObject> makePlaneModel(unsigned int usage);
vesk::Ref<VertexBufferObject> makeCubeModel(unsigned int usage);
vesk::Ref<VertexBufferObject> makeGenericModel();

} // namespace trenzel
