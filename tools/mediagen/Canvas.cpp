/*
 * Converts light or paint into premultiplied pixels, composites them, and turns a finished canvas
 * into straight-alpha bytes for PNG output. Drawing stays in doubles; rounding to 8 bits happens
 * once, in toBytes, which savePng calls.
 */
#include "tools/mediagen/Canvas.h"

#include "tools/mediagen/DetMath.h"
#include "tools/mediagen/Png.h"

#include <algorithm>

namespace trenzel::mediagen {

Rgba emission(const Colour& c)
{
    double r = std::max(c.r, 0.0), g = std::max(c.g, 0.0), b = std::max(c.b, 0.0);
    double a = std::min(1.0, std::max(r, std::max(g, b)));
    // Light of (2, 0.5, 0) gives a = 1 and is stored as (1, 0.5, 0, 1): cutting each channel to
    // the alpha keeps the premultiplied rule.
    return {std::min(r, a), std::min(g, a), std::min(b, a), a};
}

Rgba paint(const Colour& c, double a)
{
    a = clamp01(a);
    return {clamp01(c.r) * a, clamp01(c.g) * a, clamp01(c.b) * a, a};
}

Rgba over(const Rgba& top, const Rgba& bottom)
{
    double k = 1.0 - top.a;
    return {top.r + bottom.r * k, top.g + bottom.g * k, top.b + bottom.b * k, top.a + bottom.a * k};
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height)
{
}

static unsigned char toByte(double v)
{
    // Adding 0.5 before the floor rounds to nearest, and clamping first keeps the result within 0
    // to 255: 0.5 becomes 128.
    return static_cast<unsigned char>(dfloor(clamp01(v) * 255.0 + 0.5));
}

std::vector<unsigned char> Canvas::toBytes() const
{
    std::vector<unsigned char> out(pixels_.size() * 4);
    for (size_t i = 0; i < pixels_.size(); ++i) {
        const Rgba& p = pixels_[i];
        unsigned char a = toByte(p.a);
        out[i * 4 + 3] = a;
        if (a == 0) continue; // fully transparent pixels stay black so filtering adds no fringe
        double inv = 1.0 / p.a;
        out[i * 4 + 0] = toByte(p.r * inv);
        out[i * 4 + 1] = toByte(p.g * inv);
        out[i * 4 + 2] = toByte(p.b * inv);
    }
    return out;
}

void Canvas::savePng(const std::string& path) const
{
    writePng(path, width_, height_, toBytes());
}

} // namespace trenzel::mediagen
