#pragma once
// The drawing of each texture. Sprites and beams are light on black, meant for additive blending;
// the pictures (logo, warning sign) are layered paint with a glow.

#include "tools/mediagen/Canvas.h"

namespace trenzel::mediagen {

Canvas makeTitle();
Canvas makeDamage();
Canvas makeWarning();
Canvas makeLockon();
Canvas makeGLaser();
Canvas makeRay();
Canvas makeRedRay();
Canvas makeLaser();
Canvas makeGravity();
Canvas makeFlare();
Canvas makeRedRing();
Canvas makeBlueRing();
Canvas makeBurner();
Canvas makeBlueBurner();
Canvas makeCubeExplosion(); // 8 x 8 cells, 64 frames
Canvas makeExplosion();     // 16 x 8 cells, 96 frames

// Calls f(u, v) for every pixel centre, u and v in [-1, 1] across the canvas (v downward), and
// stores the result.
template <typename F>
void fill(Canvas& canvas, F f)
{
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            double u = (x + 0.5) / canvas.width() * 2.0 - 1.0;
            double v = (y + 0.5) / canvas.height() * 2.0 - 1.0;
            canvas.at(x, y) = f(u, v);
        }
}

} // namespace trenzel::mediagen
