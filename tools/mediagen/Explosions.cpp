// Explosion sheets: each cell one frame, read left to right, top to bottom. A frame goes from a
// white flash through yellow and orange fire to grey smoke that thins away to nothing; cells past
// the last frame the game shows stay empty.

#include "tools/mediagen/TextureMakers.h"

#include "tools/mediagen/DetMath.h"
#include "tools/mediagen/Noise.h"
#include "tools/mediagen/Rng.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace trenzel::mediagen {

namespace {

struct ExplosionStyle {
    int columns, rows, frames, cell;
    double cooling; // how fast the fire cools
    double smoke;   // smoke density
    double growth;  // final radius of the cloud, in half cells
    int sparks;     // bright fragments flying out
    std::uint32_t seed;
};

struct Spark {
    double dx, dy, reach, brightness;
};

// Heat above 1 is white, then yellow, orange, red, and dark below.
Colour fireColour(double heat)
{
    if (heat > 1.0) return Colour{1.0, 1.0, 0.92} * (1.0 + (heat - 1.0) * 0.5);
    if (heat > 0.7) return {1.0, mix(0.78, 1.0, (heat - 0.7) / 0.3), mix(0.3, 0.92, (heat - 0.7) / 0.3)};
    if (heat > 0.45) return {1.0, mix(0.42, 0.78, (heat - 0.45) / 0.25), mix(0.06, 0.3, (heat - 0.45) / 0.25)};
    if (heat > 0.22) return {mix(0.55, 1.0, (heat - 0.22) / 0.23), mix(0.1, 0.42, (heat - 0.22) / 0.23), 0.04};
    return Colour{0.55, 0.1, 0.04} * (heat / 0.22);
}

double gauss(double x, double width) { return dexp(-(x / width) * (x / width)); }

Rgba explosionPixel(const ExplosionStyle& s, const std::vector<Spark>& sparks, double t, double u, double v)
{
    double r = std::sqrt(u * u + v * v);
    double grow = 1.0 - dpow(1.0 - t, 2.4);
    double radius = 0.2 + (s.growth - 0.2) * grow;
    // Noise in coordinates that grow with the cloud, so its billows swell instead of standing still.
    double nu = u / (0.5 + radius), nv = v / (0.5 + radius);
    double n1 = fbm3(nu * 2.6 + 11.0, nv * 2.6 + 3.0, t * 2.2, 4, s.seed);
    double rr = r / radius + (n1 - 0.5) * 0.9;
    double density = smoothstep(1.2, 0.62, rr);

    double n2 = fbm3(nu * 4.0 + 5.0, nv * 4.0 + 17.0, t * 3.0 + 7.0, 3, s.seed + 5u);
    double heat = dexp(-t * s.cooling) * (1.0 - smoothstep(0.25, 0.62, t)) * (1.7 - 0.9 * rr) * (0.55 + 0.9 * n2);
    heat = std::max(heat, 0.0);
    double fade = 1.0 - smoothstep(0.55, 1.0, t);
    Colour light = fireColour(heat) * (density * 1.2 * smoothstep(0.06, 0.3, heat));

    // The first frames: a white flash and a thin shock ring.
    double flash = std::max(0.0, 1.0 - t / 0.07);
    light = light + Colour{1.0, 1.0, 1.0} * (gauss(r, 0.3 + 0.3 * (t / 0.07)) * flash * 2.0 * smoothstep(1.0, 0.7, r));
    double ringAge = t / 0.16;
    if (ringAge < 1.0) light = light + Colour{1.0, 0.85, 0.6} * (gauss(r - (0.3 + ringAge * 0.6), 0.045) * (1.0 - ringAge) * 0.6);

    for (const Spark& k : sparks) {
        double life = t / 0.45;
        if (life >= 1.0) break;
        double reach = k.reach * (1.0 - (1.0 - life) * (1.0 - life));
        double px = k.dx * reach, py = k.dy * reach;
        double d = std::sqrt((u - px) * (u - px) + (v - py) * (v - py));
        light = light + Colour{1.0, 0.8, 0.45} * (gauss(d, 0.035) * k.brightness * (1.0 - life));
    }

    // Smoke rises out of the cooling fire, a little wider than it, and thins away.
    double rs = r / (radius * 1.08) + (n1 - 0.5) * 1.1;
    double smokeDensity = smoothstep(1.2, 0.45, rs) * (0.35 + 0.9 * n2);
    double smokeAlpha = s.smoke * smokeDensity * smoothstep(0.05, 0.4, t) * fade;
    Colour smoke = Colour{0.46, 0.44, 0.43} + fireColour(heat) * 0.12;
    double window = smoothstep(0.97, 0.86, std::max(std::fabs(u), std::fabs(v)));
    Rgba out = over(emission(light * (fade * window)), paint(smoke, smokeAlpha * window));
    return out;
}

Canvas makeSheet(const ExplosionStyle& s)
{
    Rng rng(s.seed);
    std::vector<Spark> sparks;
    for (int i = 0; i < s.sparks; ++i) {
        double a = rng.uniform() * kTwoPi;
        sparks.push_back({dcos(a), dsin(a), 0.45 + 0.4 * rng.uniform(), 0.6 + 0.6 * rng.uniform()});
    }
    Canvas c(s.columns * s.cell, s.rows * s.cell);
    for (int i = 0; i < s.frames; ++i) {
        double t = static_cast<double>(i) / (s.frames - 1);
        int x0 = (i % s.columns) * s.cell, y0 = (i / s.columns) * s.cell;
        for (int y = 0; y < s.cell; ++y)
            for (int x = 0; x < s.cell; ++x) {
                double u = (x + 0.5) / s.cell * 2.0 - 1.0;
                double v = (y + 0.5) / s.cell * 2.0 - 1.0;
                c.at(x0 + x, y0 + y) = explosionPixel(s, sparks, t, u, v);
            }
    }
    return c;
}

} // namespace

// Debris and fire-ball trail bursts: shown for 64 frames, quick fire, light smoke, sparks.
Canvas makeCubeExplosion() { return makeSheet({8, 8, 64, 64, 3.4, 0.5, 0.84, 7, 1201u}); }

// Ship and enemy explosions: shown for 96 frames of the 128 cells, a big ball and thick smoke.
Canvas makeExplosion() { return makeSheet({16, 8, 96, 64, 2.5, 0.75, 0.9, 0, 1301u}); }

} // namespace trenzel::mediagen
