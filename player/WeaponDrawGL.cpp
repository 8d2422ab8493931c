// The weapons' GL side: beams as ribbons, bits and fire balls as sprites, the lock markers in
// one batch. Drawing only reads the weapons; nothing here changes the game.

#include <GL/glew.h>

#include <cmath>

#include "player/Blaster.h"
#include "player/GLaser.h"
#include "player/Laser.h"
#include "player/LaserBit.h"
#include "player/LockMarker.h"
#include "player/Ray.h"
#include "player/RedRay.h"
#include "player/RedRayBit.h"
#include "player/WeaponDrawing.h"
#include "world/Services.h"

namespace trenzel {

namespace {

// The untinted colour, which leaves the texture's own colours as they are.
const vesk::vector4 white(1.0f, 1.0f, 1.0f, 1.0f);

float sineOfDegrees(double degrees) { return static_cast<float>(std::sin(degrees / 57.29577951308232)); }

} // namespace

// Pierce values of 1, 1, 0, 1, 1 give two separate strips with a gap at the spent point.
void GLaser::draw()
{
    if (!Services::hasGraphics() || points_.empty())
        return;
    // Must come before beginEffect, since its destructor restores the state saved here when draw
    // returns.
    DrawState state;
    beginEffect(true, true);
    vesk::ITexture* texture = textureNamed("gl.png");
    // A strip through each run of live points: a spent point breaks the stream.
    std::vector<vesk::vector4> run;
    for (const Point& p : points_) {
        if (p.pierce > 0) {
            run.push_back(p.position);
            continue;
        }
        drawBeam(run, width_, texture, white);
        run.clear();
    }
    // The last run has no spent point after it to trigger drawing. An empty run is harmless, as
    // drawBeam ignores fewer than two points.
    drawBeam(run, width_, texture, white);
}

void Ray::draw()
{
    if (!Services::hasGraphics())
        return;
    DrawState state;
    beginEffect(true, true);
    drawBeam(getTrail(), getTrailWidth(), textureNamed("ray.png"), white);
}

void RedRay::draw()
{
    if (!Services::hasGraphics())
        return;
    DrawState state;
    beginEffect(true, true);
    drawBeam(getTrail(), getTrailWidth(), textureNamed("rray.png"), white);
}

void Laser::draw()
{
    if (!Services::hasGraphics())
        return;
    DrawState state;
    beginEffect(true, true);
    // A radius of 10 gives a ribbon 25 wide. The blend scales by source alpha, so a falling alpha_
    // dims the beam to nothing.
    drawBeam(points_, radius_ * 2.5f, textureNamed("laser.png"), vesk::vector4(1.0f, 1.0f, 1.0f, alpha_));
}

void LaserBit::draw()
{
    if (!Services::hasGraphics())
        return;
    DrawState state;
    beginEffect(true, true);
    // The half-extent pulses between 29 and 41, one cycle in about 16 frames.
    drawSprite(getPosition(), 35.0f + 6.0f * sineOfDegrees(frame_ * 23.0), 0.0f, textureNamed("burnerb.png"), white);
}

void RedRayBit::draw()
{
    if (!Services::hasGraphics())
        return;
    DrawState state;
    beginEffect(true, true);
    // The same pulse as LaserBit's, so the two bits differ only by texture.
    drawSprite(getPosition(), 35.0f + 6.0f * sineOfDegrees(frame_ * 23.0), 0.0f, textureNamed("burner.png"), white);
}

void Blaster::draw()
{
    if (!Services::hasGraphics())
        return;
    DrawState state;
    beginEffect(true, true);
    // Pulses between 25 and 31 in under 11 frames, tinted orange by the vertex colour.
    drawSprite(getPosition(), 28.0f + 3.0f * sineOfDegrees(frame_ * 34.0), 0.0f, textureNamed("flare.png"),
               vesk::vector4(1.0f, 0.7f, 0.4f, 1.0f));
}

void LockMarker::Drawer::draw()
{
    if (!Services::hasGraphics() || getSprites().empty())
        return;
    DrawState state;
    // No depth test, so markers stay visible over whatever stands in front of their targets.
    beginEffect(true, false);
    vesk::ITexture* texture = textureNamed("lockon.png");
    for (LockMarker* m : getSprites())
        if (!m->isKilled())
            drawSpriteQuad(m->getMatrix().data(), texture, m->getColor());
}

} // namespace trenzel
