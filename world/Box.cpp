/*
 * Turns a box into 24 vertices, four for each of six faces, written one after another into the
 * caller's array. Each vertex takes twelve floats in a fixed order: texture, colour, normal,
 * position. The face table supplies directions, the corner table walks round each face, and the
 * box's centre and half size scale them.
 */
#include "world/Box.h"

#include "vesk/Random.h"

namespace trenzel {

namespace {
struct Face {
    // Outward normal and two tangents with u × v = normal.
    vesk::vector4 normal, u, v;
};

const Face faces[6] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
};

const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
const float texture[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

float componentwise(const vesk::vector4& a, const vesk::vector4& b, int k) { return a[k] * b[k]; }
} // namespace

void buildBoxMesh(const vesk::Box& box, BoxMesh& mesh)
{
    const vesk::vector4 c = box.center();
    const vesk::vector4 s = box.size();
    const vesk::vector4 h(s.x * 0.5f, s.y * 0.5f, s.z * 0.5f, 0.0f);
    const bool turnX = vesk::visualRandom() < 0.5f;
    const bool turnY = vesk::visualRandom() < 0.5f;
    float* out = mesh.data();
    for (int f = 0; f < 6; ++f) {
        const Face& face = faces[f];
        // The z faces, 4 and 5, are never turned.
        const bool turn = (f < 2 && turnX) || (f >= 2 && f < 4 && turnY);
        for (int i = 0; i < 4; ++i) {
            // Starting one entry later turns the picture a quarter: corner 0 gets (1, 0) instead
            // of (0, 0).
            const float* t = texture[turn ? (i + 1) % 4 : i];
            *out++ = t[0];
            *out++ = t[1];
            for (int k = 0; k < 4; ++k)
                *out++ = 1.0f;
            *out++ = face.normal.x;
            *out++ = face.normal.y;
            *out++ = face.normal.z;
            // With centre 0 and half size (1, 2, 3), corner 0 of face 0 lands at (1, -2, -3).
            for (int k = 0; k < 3; ++k)
                *out++ = c[k] + componentwise(face.normal, h, k) + corners[i][0] * componentwise(face.u, h, k) +
                         corners[i][1] * componentwise(face.v, h, k);
        }
    }
}

} // namespace trenzel
