/*
 * Expands a box into vertex floats by walking a constant table of faces: the table fixes normals,
 * winding and order, and the box supplies only its two extreme corners. The array overload fills
 * its result through the pointer overload, so both give the same floats.
 */
#include "vesk/BoxQuads.h"

#include "vesk/Box.h"

namespace vesk {

namespace {

struct Face {
    float normal[3];
    // Per vertex and axis: true takes the maximum, false the minimum.
    bool corner[4][3];
};

constexpr bool a = true;
constexpr bool b = false;

constexpr Face faces[6] = {
    {{1, 0, 0}, {{a, a, a}, {a, b, a}, {a, b, b}, {a, a, b}}},
    {{-1, 0, 0}, {{b, a, a}, {b, a, b}, {b, b, b}, {b, b, a}}},
    {{0, 1, 0}, {{a, a, a}, {a, a, b}, {b, a, b}, {b, a, a}}},
    {{0, -1, 0}, {{a, b, a}, {b, b, a}, {b, b, b}, {a, b, b}}},
    {{0, 0, 1}, {{a, a, a}, {b, a, a}, {b, b, a}, {a, b, a}}},
    {{0, 0, -1}, {{a, a, b}, {a, b, b}, {b, b, b}, {b, a, b}}},
};

} // namespace

void boxToQuads(const vector4& corner1, const vector4& corner2, float* out)
{
    const Box box(corner1, corner2);
    const vector4& hi = box.maximum();
    const vector4& lo = box.minimum();
    for (const Face& face : faces) {
        // Corners (1,2,3) and (-1,-2,-3) give 1,0,0,1,2,3 for the first vertex and 1,0,0,1,-2,3
        // for the second.
        for (const auto& vertex : face.corner) {
            for (int k = 0; k < 3; ++k)
                *out++ = face.normal[k];
            for (int k = 0; k < 3; ++k)
                *out++ = vertex[k] ? hi[k] : lo[k];
        }
    }
}

std::array<float, boxQuadFloatCount> boxToQuads(const vector4& corner1, const vector4& corner2)
{
    // Left uninitialised because the call below writes all 6 × 4 × 6 = 144 floats.
    std::array<float, boxQuadFloatCount> quads;
    boxToQuads(corner1, corner2, quads.data());
    return quads;
}

} // namespace vesk
