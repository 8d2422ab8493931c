#pragma once
// An image in premultiplied linear colour, doubles per channel. Textures are drawn into it as light
// (emission) or as layers composited with "over", and turned into straight-alpha RGBA bytes at the
// end. Alpha is at least the brightest channel, so the same picture reads correctly whether the
// game draws it additively (source alpha, one) or with ordinary alpha blending.

#include <string>
#include <vector>

namespace trenzel::mediagen {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 0; // premultiplied
};

struct Colour {
    double r = 0, g = 0, b = 0;
};

inline Colour operator*(const Colour& c, double k) { return {c.r * k, c.g * k, c.b * k}; }
inline Colour operator+(const Colour& c, const Colour& d) { return {c.r + d.r, c.g + d.g, c.b + d.b}; }

// Light of colour c (may exceed 1 per channel) as a premultiplied pixel whose alpha is its peak.
Rgba emission(const Colour& c);

// Paint of colour c with coverage a.
Rgba paint(const Colour& c, double a);

// top over bottom, both premultiplied.
Rgba over(const Rgba& top, const Rgba& bottom);

class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    Rgba& at(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    const Rgba& at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

    // Straight-alpha RGBA, 8 bits per channel, top row first.
    std::vector<unsigned char> toBytes() const;

    // Writes an 8-bit RGBA PNG; throws std::runtime_error on failure.
    void savePng(const std::string& path) const;

private:
    int width_;
    int height_;
    std::vector<Rgba> pixels_;
};

} // namespace trenzel::mediagen
