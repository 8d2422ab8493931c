/*
 * Checks the vertex floats that boxToQuads produces from two opposite corners of a box. The array
 * holds six faces of four vertices, each vertex being three normal floats followed by three
 * position floats. One test compares a cube with a written-out listing, which fixes the order of
 * faces and vertices. The other takes an uneven box and checks geometric rules instead, reading
 * vertices through a small helper.
 */
#include <gtest/gtest.h>

#include "vesk/BoxQuads.h"

using namespace vesk;

namespace {

// The model "cube": a = 7, b = −7, faces +x, −x, +y, −y, +z, −z, normal then position.
TEST(BoxQuads, CubeMatchesTheModelListing)
{
    const float a = 7, b = -7;
    const float expected[24][6] = {
        {1, 0, 0, a, a, a},  {1, 0, 0, a, b, a},  {1, 0, 0, a, b, b},  {1, 0, 0, a, a, b},
        {-1, 0, 0, b, a, a}, {-1, 0, 0, b, a, b}, {-1, 0, 0, b, b, b}, {-1, 0, 0, b, b, a},
        {0, 1, 0, a, a, a},  {0, 1, 0, a, a, b},  {0, 1, 0, b, a, b},  {0, 1, 0, b, a, a},
        {0, -1, 0, a, b, a}, {0, -1, 0, b, b, a}, {0, -1, 0, b, b, b}, {0, -1, 0, a, b, b},
        {0, 0, 1, a, a, a},  {0, 0, 1, b, a, a},  {0, 0, 1, b, b, a},  {0, 0, 1, a, b, a},
        {0, 0, -1, a, a, b}, {0, 0, -1, a, b, b}, {0, 0, -1, b, b, b}, {0, 0, -1, b, a, b},
    };
    const auto quads = boxToQuads(vector4(-7, -7, -7, 1), vector4(7, 7, 7, 1));
    for (int v = 0; v < 24; ++v)
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(quads[v * 6 + k], expected[v][k]) << "vertex " << v << " float " << k;
}

// Offset 0 reads the vertex's normal and offset 3 its position; vertex 5 with offset 3 starts at
// float 33.
vector4 at(const std::array<float, boxQuadFloatCount>& q, int vertex, int offset)
{
    const float* f = q.data() + vertex * 6 + offset;
    return vector4(f[0], f[1], f[2], 0);
}

// Corners in any order give the same box; every face lies on its side of the box, faces
// outward and winds counter-clockwise seen from outside.
TEST(BoxQuads, FacesOfAnyBoxPointOutwardAndWindCounterClockwise)
{
    const vector4 p(3, -1, 10, 1), q(-2, 4, 2.5f, 1);
    const auto quads = boxToQuads(p, q);
    EXPECT_EQ(quads, boxToQuads(q, p));
    EXPECT_EQ(quads, boxToQuads(vector4(3, 4, 2.5f, 1), vector4(-2, -1, 10, 1)));

    // Midpoint of the two corners, for example (3 − 2) ÷ 2 = 0.5 in x. A face is outward when its
    // normal points away from here.
    const vector4 centre(0.5f, 1.5f, 6.25f, 0);
    for (int face = 0; face < 6; ++face) {
        const vector4 n = at(quads, face * 4, 0);
        EXPECT_FLOAT_EQ(length(n), 1.0f);
        for (int i = 0; i < 4; ++i) {
            const int v = face * 4 + i;
            EXPECT_EQ(at(quads, v, 0), n) << "face " << face;
            const vector4 pos = at(quads, v, 3);
            const vector4 next = at(quads, face * 4 + (i + 1) % 4, 3);
            const vector4 after = at(quads, face * 4 + (i + 2) % 4, 3);
            EXPECT_GT(dot(pos - centre, n), 0.0f) << "face " << face;
            // Two successive edges turn counter-clockwise when their cross product points along
            // the normal. The modulo closes the loop at the face's last vertices.
            EXPECT_GT(dot(cross(next - pos, after - next), n), 0.0f) << "face " << face << " vertex " << i;
            for (int k = 0; k < 3; ++k) {
                EXPECT_TRUE(pos[k] == (p[k] > q[k] ? p[k] : q[k]) || pos[k] == (p[k] < q[k] ? p[k] : q[k]));
            }
        }
    }
}

} // namespace
