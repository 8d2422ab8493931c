#pragma once
// The 4 × 4 float matrix in column-major order, as OpenGL takes it.
//
// The simulation reads these matrices (object frames, collision boxes, the screen projection of
// the ship), so every machine of a network game must compute the same bits. Each operation below
// follows the arithmetic of the GL/GLU call it is named after (Mesa's, operation for operation),
// in single precision and in a fixed order; the build forbids fused multiply-adds and fast-math.
// Double is used in three places only:
// - the sine and cosine of a rotation angle, computed in double and rounded to float. Mesa takes
//   sinf of the angle rounded to float instead, which differs in the last bit about one time in
//   ten; double rounded to float hides the last-bit differences between C libraries.
// - gluPerspective's cotangent and depth terms, in double as GLU computes them.
// - the screen projection, in double exactly like gluProject.

#include "vesk/vector4.h"

namespace vesk {

struct matrix44 {
    // Element (row r, column c) is m[c * 4 + r]; the translation is m[12], m[13], m[14].
    float m[16];

    // The identity.
    matrix44();
    explicit matrix44(const float columnMajor[16]);

    static matrix44 identity() { return matrix44(); }

    float& operator()(int row, int column) { return m[column * 4 + row]; }
    float operator()(int row, int column) const { return m[column * 4 + row]; }
    const float* data() const { return m; }
    float* data() { return m; }

    // These multiply this matrix from the right, as the GL call of the same name multiplies the
    // current matrix: first the object's frame, then its parts (this = this × op).
    matrix44& multiply(const matrix44& b);                      // glMultMatrixf
    matrix44& translate(float x, float y, float z);             // glTranslatef
    matrix44& translate(const vector4& t) { return translate(t.x, t.y, t.z); }
    matrix44& scale(float x, float y, float z);                 // glScalef
    matrix44& scale(const vector4& s) { return scale(s.x, s.y, s.z); }
    // Degrees, counter-clockwise about the axis; an axis shorter than 1e-4 leaves the matrix as is.
    matrix44& rotate(float degrees, float x, float y, float z); // glRotatef
    matrix44& rotate(float degrees, const vector4& axis) { return rotate(degrees, axis.x, axis.y, axis.z); }
};

bool operator==(const matrix44& a, const matrix44& b);
inline bool operator!=(const matrix44& a, const matrix44& b) { return !(a == b); }

// a × b, each element summed over k = 0..3 in ascending order.
matrix44 operator*(const matrix44& a, const matrix44& b);
// m × v with v's own w, each component summed in the order x, y, z, w. Inline: every moving
// object turns a vector or two every step.
inline vector4 operator*(const matrix44& m, const vector4& v)
{
    vector4 out;
    for (int i = 0; i < 4; ++i)
        out[i] = v.x * m.m[i] + v.y * m.m[4 + i] + v.z * m.m[8 + i] + v.w * m.m[12 + i];
    return out;
}
// m × (x, y, z, 1) and m × (x, y, z, 0), whatever w the argument carries.
inline vector4 transformPoint(const matrix44& m, const vector4& p) { return m * vector4(p.x, p.y, p.z, 1.0f); }
inline vector4 transformDirection(const matrix44& m, const vector4& d) { return m * vector4(d.x, d.y, d.z, 0.0f); }

matrix44 translationMatrix(float x, float y, float z);
matrix44 scaleMatrix(float x, float y, float z);
matrix44 rotationMatrix(float degrees, float x, float y, float z);
// gluLookAt(eye, target, up) applied to the identity.
matrix44 lookAtMatrix(const vector4& eye, const vector4& target, const vector4& up);
// gluPerspective applied to the identity; a zero depth range, field of view or aspect gives the
// identity, as gluPerspective then does nothing.
matrix44 perspectiveMatrix(float fovyDegrees, float aspect, float zNear, float zFar);
// glOrtho and gluOrtho2D applied to the identity.
matrix44 orthographicMatrix(float left, float right, float bottom, float top, float zNear, float zFar);
matrix44 orthographic2DMatrix(float left, float right, float bottom, float top);

// Gauss–Jordan elimination without row exchanges, the inverse the layers keep. A pivot more than
// 1024 times smaller than the largest entry below it in its column (a quarter turn gives
// cos 90° = 6e-17) would ruin the result, so such a matrix is inverted with row exchanges
// instead. Returns false (and the identity in out) for a singular matrix.
bool invertNoPivot(const matrix44& m, matrix44& out);
// Gauss–Jordan elimination exchanging rows for the largest pivot (the first on ties). Returns
// false (and the identity in out) for a singular matrix.
bool invert(const matrix44& m, matrix44& out);
// The same, returning the identity for a singular matrix.
matrix44 inverseNoPivot(const matrix44& m);
matrix44 inverse(const matrix44& m);

// gluProject: window coordinates of an object point for a viewport (x, y, width, height), with
// window y growing upward. The matrices are widened to double and the arithmetic is gluProject's,
// in double. Returns false, leaving win untouched, when the point's clip w is 0.
bool project(const vector4& p, const matrix44& modelview, const matrix44& projection,
             const int viewport[4], double win[3]);

// The logical screen the simulation projects onto: 640 × 480, whatever the window's size, so
// that the game never depends on the window.
constexpr int screenWidth = 640;
constexpr int screenHeight = 480;

// A world point on the 640 × 480 screen with y growing downward: x = winX, y = 480 − winY,
// z = winZ (depth 0..1 inside the view volume), w = 1; computed in double and rounded to float
// once at the end. Returns false, leaving screen untouched, when the point's clip w is 0.
bool projectToScreen(const vector4& p, const matrix44& modelview, const matrix44& projection,
                     vector4& screen);

// projectToScreen through fixed matrices, widened to double once for many points: the same
// operations in the same order, so the same bits, without widening 32 floats per point.
class ScreenProjector {
public:
    // The identities.
    ScreenProjector();
    ScreenProjector(const matrix44& modelview, const matrix44& projection);
    bool toScreen(const vector4& p, vector4& screen) const;
    // True only when toScreen would succeed with left <= x <= right and top <= y <= bottom;
    // false when that is not certain. Through the product of the matrices, in one step instead
    // of two and without a division; the rounding of both ways is bounded by the magnitudes of
    // the terms, and the result is trusted only with a wide margin beyond that bound.
    bool surelyInside(const vector4& p, float left, float top, float right, float bottom) const;

private:
    double modelview_[16];
    double projection_[16];
    // projection × modelview, and the same of their absolute values.
    double combined_[16];
    double magnitude_[16];
};

} // namespace vesk
