#pragma once
// One pixel: red, green, blue, alpha in that order, as GL_RGBA lays them out.

namespace vesk {

template <class T>
struct RGBA {
    T r{};
    T g{};
    T b{};
    T a{};

    constexpr RGBA() = default;
    constexpr RGBA(T red, T green, T blue, T alpha) : r(red), g(green), b(blue), a(alpha) {}

    friend constexpr bool operator==(const RGBA& x, const RGBA& y)
    {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
    friend constexpr bool operator!=(const RGBA& x, const RGBA& y) { return !(x == y); }
};

static_assert(sizeof(RGBA<unsigned char>) == 4, "pixels are handed to GL as packed bytes");

} // namespace vesk
