#pragma once
// A pair of floats: a texture coordinate or a point on the 640 × 480 screen.

namespace vesk {

struct vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr vector2() = default;
    constexpr vector2(float vx, float vy) : x(vx), y(vy) {}
};

} // namespace vesk
