// The two designed pictures: the title logotype and the boss warning sign, drawn from vector
// shapes (the block face of Shapes.h), no font files.

#include "tools/mediagen/TextureMakers.h"

#include "tools/mediagen/DetMath.h"
#include "tools/mediagen/Shapes.h"

#include <algorithm>
#include <cmath>

namespace trenzel::mediagen {

namespace {

double gauss(double x, double width) { return dexp(-(x / width) * (x / width)); }

Colour mixColour(const Colour& a, const Colour& b, double t)
{
    return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t)};
}

} // namespace

// The title screen stretches the whole texture over a 400 x 120 rectangle; the logo is designed in
// those units and sampled into 512 x 128 pixels, so it comes out undistorted on screen.
Canvas makeTitle()
{
    Canvas c(512, 128);
    LetterStyle style;
    style.width = 0.74;
    style.stroke = 0.19;
    style.chamfer = 0.17;
    style.gap = 0.17;
    style.shear = 0.2;
    BlockText text("TRENZEL", style);
    const double height = 54.0, baseline = 82.0;
    const double x0 = 200.0 - (text.width() + style.shear) * height * 0.5;
    const double pixel = 0.9;
    const Vec2 star{x0 + style.shear * height + 4.0, baseline - height - 1.0};
    for (int j = 0; j < c.height(); ++j)
        for (int i = 0; i < c.width(); ++i) {
            double X = (i + 0.5) * 400.0 / c.width();
            double Y = (j + 0.5) * 120.0 / c.height();
            Vec2 q{(X - x0) / height, (baseline - Y) / height};
            double d = text.distance(q);
            double slit = std::fabs(q.y - 0.28) - 0.018;
            d = std::max(d, -slit);
            double dd = d * height;
            double out = std::max(dd, 0.0);

            Colour light = Colour{0.12, 0.45, 1.0} * (dexp(-out / 5.0) * 0.65 + dexp(-out / 18.0) * 0.3);
            double taper = clamp01(1.0 - std::fabs(X - 200.0) / 170.0);
            taper = taper * std::sqrt(taper);
            light = light + Colour{0.6, 0.86, 1.0} * (gauss(Y - 95.0, 0.9) * taper * 1.2) +
                    Colour{0.2, 0.5, 1.0} * (gauss(Y - 95.0, 3.5) * taper * 0.3);
            // Nothing may reach the texture's border, where clamping would show a hard edge.
            double border = std::min(std::min(X, 400.0 - X), std::min(Y, 120.0 - Y));
            Rgba px = emission(light * smoothstep(0.0, 8.0, border));

            px = over(paint({0.02, 0.04, 0.12}, coverage(dd - 2.2, pixel) * 0.75), px);

            // Chrome: bright sky above the letters' middle, a deep blue horizon below it.
            double ly = clamp01(q.y);
            Colour chrome = ly > 0.5 ? mixColour({0.82, 0.94, 1.0}, {1.0, 1.0, 1.0}, (ly - 0.5) * 2.0)
                                     : mixColour({0.16, 0.4, 0.95}, {0.56, 0.84, 1.0}, ly * 2.0);
            chrome = mixColour(chrome, {1.0, 1.0, 1.0}, smoothstep(-2.2, -0.2, dd) * 0.55);
            px = over(paint(chrome, coverage(dd, pixel)), px);

            double sx = X - star.x, sy = Y - star.y;
            double sr = std::sqrt(sx * sx + sy * sy);
            Colour sparkle = Colour{1.0, 1.0, 1.0} * (gauss(sr, 1.6) * 1.4) +
                             Colour{0.7, 0.9, 1.0} * (gauss(sy, 0.6) * dexp(-std::fabs(sx) / 16.0) +
                                                      gauss(sx, 0.6) * dexp(-std::fabs(sy) / 7.0));
            px = over(emission(sparkle * smoothstep(0.0, 8.0, border)), px);
            c.at(i, j) = px;
        }
    return c;
}

// A 4:1 sign for its 200 x 50 place in the warning band: a red frame, amber hazard stripes above
// and below the word, and a caution triangle at each end.
Canvas makeWarning()
{
    Canvas c(512, 128);
    LetterStyle style;
    style.width = 0.72;
    style.stroke = 0.2;
    style.chamfer = 0.15;
    style.gap = 0.16;
    BlockText text("WARNING", style);
    const double height = 44.0, base = 42.0;
    const double tx0 = 256.0 - text.width() * height * 0.5;
    const double pixel = 1.0;
    const Colour red{1.0, 0.2, 0.1}, amber{1.0, 0.62, 0.08}, yellow{1.0, 0.78, 0.18};
    for (int j = 0; j < c.height(); ++j)
        for (int i = 0; i < c.width(); ++i) {
            Vec2 p{i + 0.5, c.height() - (j + 0.5)};
            double outer = sdBox(p, 24, 24, 488, 104) - 10.0;
            double frame = std::fabs(outer) - 3.0;
            double inner = std::fabs(sdBox(p, 32, 32, 480, 96) - 8.0) - 1.0;

            double q = (p.x + p.y) / 24.0;
            double f = q - dfloor(q);
            double stripe = (std::fabs(f - 0.5) - 0.25) * 24.0 / std::sqrt(2.0);
            double strips = std::min(sdBox(p, 110, 92, 402, 98), sdBox(p, 110, 30, 402, 36));
            stripe = std::max(stripe, strips);

            double tri = 1e9;
            for (double cx : {62.0, 450.0}) {
                double t = sdPolygon(p, {{cx - 25, 42}, {cx + 25, 42}, {cx, 87}});
                t = std::max(t, -t - 5.0);
                t = std::min(t, sdBox(p, cx - 3, 59, cx + 3, 76));
                t = std::min(t, sdBox(p, cx - 3, 50, cx + 3, 55));
                tri = std::min(tri, t);
            }

            double word = text.distance({(p.x - tx0) / height, (p.y - base) / height}) * height;

            double all = std::min(std::min(frame, word), tri);
            Rgba px = paint({0.22, 0.0, 0.0}, coverage(outer, pixel) * 0.35);
            double border = std::min(std::min(p.x, 512.0 - p.x), std::min(p.y, 128.0 - p.y));
            Colour glow = red * ((dexp(-std::max(all, 0.0) / 4.0) * 0.7 + dexp(-std::max(all, 0.0) / 12.0) * 0.25) *
                                 smoothstep(0.0, 6.0, border));
            px = over(emission(glow), px);
            px = over(paint(amber, coverage(stripe, pixel) * 0.9), px);
            px = over(paint(red, coverage(inner, pixel) * 0.8), px);
            px = over(paint(mixColour(red, {1.0, 0.6, 0.45}, 0.3), coverage(frame, pixel)), px);
            px = over(paint(yellow, coverage(tri, pixel)), px);
            Colour letter = mixColour({1.0, 0.28, 0.22}, {1.0, 0.96, 0.92}, smoothstep(-0.5, -4.0, word));
            px = over(paint(letter, coverage(word, pixel)), px);
            c.at(i, j) = px;
        }
    return c;
}

} // namespace trenzel::mediagen
