// Round sprites, rings, the reticle, beams, the gravity swirl and the damage vignette.

#include "tools/mediagen/TextureMakers.h"

#include "tools/mediagen/DetMath.h"
#include "tools/mediagen/Noise.h"
#include "tools/mediagen/Shapes.h"

#include <algorithm>
#include <cmath>

namespace trenzel::mediagen {

namespace {

const Colour kWhite{1, 1, 1};

double gauss(double x, double width) { return dexp(-(x / width) * (x / width)); }

// Everything a sprite draws falls to zero before the quad's edge, so no square border shows.
double edgeWindow(double r) { return smoothstep(1.0, 0.86, r); }

double radius(double u, double v) { return std::sqrt(u * u + v * v); }

Canvas makeRing(const Colour& tint)
{
    Canvas c(256, 256);
    fill(c, [&](double u, double v) {
        double r = radius(u, v);
        const double r0 = 0.78;
        double band = gauss(r - r0, 0.055);
        double core = gauss(r - r0, 0.013);
        double inner = r < r0 ? dpow(r / r0, 4.0) * 0.18 : gauss(r - r0, 0.12) * 0.18;
        Colour e = tint * (band * 1.15 + inner) + kWhite * (core * 0.75);
        return emission(e * edgeWindow(r));
    });
    return c;
}

// Radial flame: a hot core, a body whose edge flickers with the angle, a thin outer haze.
Canvas makeFlame(const Colour& core, const Colour& body, const Colour& haze, std::uint32_t seed)
{
    Canvas c(128, 128);
    fill(c, [&](double u, double v) {
        double r = radius(u, v);
        double a = datan2(v, u);
        // Noise read on a circle is periodic in the angle: no seam.
        double n = fbm3(dcos(a) * 2.2 + 5, dsin(a) * 2.2 + 5, 0.5, 3, seed) - 0.5;
        double rr = r / (1.0 + 0.45 * n);
        double hot = gauss(r, 0.13) * 1.6;
        double mid = gauss(rr, 0.34);
        double out = gauss(rr, 0.62) * 0.35;
        Colour e = core * hot + body * mid + haze * out;
        return emission(e * edgeWindow(r));
    });
    return c;
}

// A beam seen across its width: rows are across (t), columns along (s); every column is the same
// so the texture can be stretched along a ribbon of any length.
Canvas makeBeam(const Colour& glow, double coreWidth, double glowWidth)
{
    Canvas c(64, 64);
    fill(c, [&](double, double v) {
        double core = gauss(v, coreWidth);
        double body = gauss(v, glowWidth);
        double halo = gauss(v, glowWidth * 2.0) * 0.25;
        Colour e = kWhite * (core * 1.1) + glow * (body * 0.95 + halo);
        return emission(e * smoothstep(0.97, 0.85, std::fabs(v)));
    });
    return c;
}

} // namespace

Canvas makeFlare()
{
    Canvas c(128, 128);
    fill(c, [](double u, double v) {
        double r = radius(u, v);
        double core = gauss(r, 0.075) * 1.7;
        double halo = dexp(-r / 0.15) * 0.75;
        double wide = gauss(r, 0.45) * 0.22;
        double rays = (gauss(v, 0.014) * dexp(-std::fabs(u) / 0.33) + gauss(u, 0.014) * dexp(-std::fabs(v) / 0.33)) * 0.7;
        Colour e = kWhite * core + Colour{0.78, 0.88, 1.0} * halo + Colour{0.5, 0.68, 1.0} * wide +
                   Colour{0.85, 0.92, 1.0} * rays;
        return emission(e * edgeWindow(r));
    });
    return c;
}

Canvas makeRedRing() { return makeRing({1.0, 0.32, 0.14}); }

Canvas makeBlueRing() { return makeRing({0.22, 0.5, 1.0}); }

Canvas makeBurner() { return makeFlame({1.0, 0.95, 0.72}, {1.0, 0.52, 0.12}, {1.0, 0.28, 0.05}, 31); }

Canvas makeBlueBurner() { return makeFlame({0.82, 0.95, 1.0}, {0.28, 0.58, 1.0}, {0.12, 0.25, 1.0}, 37); }

Canvas makeGLaser() { return makeBeam({0.25, 0.85, 1.0}, 0.13, 0.38); }

Canvas makeRay() { return makeBeam({0.55, 1.0, 0.35}, 0.12, 0.36); }

Canvas makeRedRay() { return makeBeam({1.0, 0.16, 0.22}, 0.12, 0.4); }

Canvas makeLaser() { return makeBeam({0.38, 0.4, 1.0}, 0.16, 0.42); }

Canvas makeLockon()
{
    Canvas c(128, 128);
    const double pixel = 2.0 / 128.0;
    fill(c, [&](double u, double v) {
        Vec2 p{u, v};
        double r = radius(u, v);
        double a = datan2(v, u);
        // Ring broken where the four ticks stand.
        double ring = std::fabs(r - 0.70) - 0.035;
        double quarter = a - dround(a / (kPi / 2)) * (kPi / 2);
        ring = std::max(ring, (0.30 - std::fabs(quarter)) * r);
        double ticks = 1e9;
        for (int k = 0; k < 4; ++k) {
            double ca = dcos(k * kPi / 2), sa = dsin(k * kPi / 2);
            auto at = [&](double along, double side) { return Vec2{ca * along - sa * side, sa * along + ca * side}; };
            ticks = std::min(ticks, sdPolygon(p, {at(0.93, -0.075), at(0.93, 0.075), at(0.55, 0.0)}));
        }
        // Four corner brackets on the diagonals, inside the ring.
        double brackets = 1e9;
        for (int k = 0; k < 4; ++k) {
            double sx = (k & 1) ? 1.0 : -1.0, sy = (k & 2) ? 1.0 : -1.0;
            Vec2 q{u * sx, v * sy};
            double arm1 = sdBox(q, 0.30, 0.30, 0.46, 0.335);
            double arm2 = sdBox(q, 0.30, 0.30, 0.335, 0.46);
            brackets = std::min(brackets, std::min(arm1, arm2));
        }
        double d = std::min(std::min(ring, ticks), brackets);
        double fillCov = coverage(d, pixel);
        double coreCov = coverage(d + 0.012, pixel);
        double glow = dexp(-std::max(d, 0.0) / 0.045) * 0.55;
        Colour e = Colour{1.0, 0.42, 0.32} * fillCov + Colour{0.5, 0.55, 0.6} * coreCov + Colour{1.0, 0.22, 0.15} * glow;
        return emission(e * edgeWindow(r));
    });
    return c;
}

Canvas makeGravity()
{
    Canvas c(256, 256);
    fill(c, [](double u, double v) {
        double r = radius(u, v);
        double a = datan2(v, u);
        // Three logarithmic arms winding into the centre.
        double phase = 3.0 * a + 6.0 * dlog(r + 0.03);
        double arms = dpow(0.5 + 0.5 * dcos(phase), 3.0);
        double grain = 0.65 + 0.7 * fbm3(u * 5 + 9, v * 5 + 9, 1.5, 4, 53);
        double env = smoothstep(0.04, 0.3, r) * smoothstep(0.98, 0.5, r);
        double eye = gauss(r - 0.16, 0.05) * 0.9;
        double haze = gauss(r, 0.55) * 0.16;
        Colour e = Colour{0.58, 0.26, 1.0} * (arms * env * grain * 1.1) + Colour{0.85, 0.65, 1.0} * eye +
                   Colour{0.35, 0.15, 0.8} * haze;
        return emission(e * edgeWindow(r));
    });
    return c;
}

// Drawn 1280 x 960 around the ship: clear where the ship is, red towards the screen's edges.
Canvas makeDamage()
{
    Canvas c(256, 256);
    fill(c, [](double u, double v) {
        double r = radius(u, v);
        double edge = dpow(smoothstep(0.12, 0.95, r), 1.3);
        double k = 0.08 + 0.8 * edge;
        Colour e = Colour{1.0, 0.08, 0.05} * k + Colour{0.4, 0.1, 0.0} * (gauss(r - 0.35, 0.2) * 0.25);
        return emission(e);
    });
    return c;
}

} // namespace trenzel::mediagen
