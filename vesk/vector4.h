#pragma once
// Four floats x, y, z, w: positions carry w = 1, directions and velocities w = 0.
//
// Every operation is plain single-precision arithmetic in the order written here (the build
// forbids contraction into fused multiply-adds), so the same inputs give the same bits on every
// machine of a network game.

#include <cmath>

namespace vesk {

struct vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr vector4() = default;
    constexpr vector4(float vx, float vy, float vz, float vw = 0.0f) : x(vx), y(vy), z(vz), w(vw) {}

    static constexpr vector4 point(float x, float y, float z) { return vector4(x, y, z, 1.0f); }
    static constexpr vector4 direction(float x, float y, float z) { return vector4(x, y, z, 0.0f); }

    float& operator[](int i) { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
    float operator[](int i) const { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }

    vector4& operator+=(const vector4& o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
    vector4& operator-=(const vector4& o) { x -= o.x; y -= o.y; z -= o.z; w -= o.w; return *this; }
    vector4& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }
    vector4& operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }
};

// Sums and differences work on all four components, so point + direction stays a point and
// point − point is a direction.
inline vector4 operator+(vector4 a, const vector4& b) { return a += b; }
inline vector4 operator-(vector4 a, const vector4& b) { return a -= b; }
inline vector4 operator-(const vector4& a) { return vector4(-a.x, -a.y, -a.z, -a.w); }
inline vector4 operator*(vector4 a, float s) { return a *= s; }
inline vector4 operator*(float s, vector4 a) { return a *= s; }
inline vector4 operator/(vector4 a, float s) { return a /= s; }

inline bool operator==(const vector4& a, const vector4& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
inline bool operator!=(const vector4& a, const vector4& b) { return !(a == b); }

// The three-dimensional operations ignore w.
inline float dot(const vector4& a, const vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

inline vector4 cross(const vector4& a, const vector4& b)
{
    return vector4(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f);
}

inline float lengthSquared(const vector4& a) { return a.x * a.x + a.y * a.y + a.z * a.z; }
// std::sqrt is exactly rounded by IEEE 754, so the length is the same everywhere.
inline float length(const vector4& a) { return std::sqrt(lengthSquared(a)); }

// (x, y, z) divided by its length, w = 0. The zero vector stays zero instead of turning into NaN.
inline vector4 normalise(const vector4& a)
{
    const float l = length(a);
    if (l == 0.0f)
        return vector4();
    return vector4(a.x / l, a.y / l, a.z / l, 0.0f);
}

} // namespace vesk
