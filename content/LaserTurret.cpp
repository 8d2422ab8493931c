/*
 * Builds a turret that lasts as long as its flank parts and fires a beam from behind a pair of
 * sliding plates. The behaviour only calls open() and fire(); the turret's own update slides the
 * plates, then warms the glow, and asks for its own destruction once no part is left. Update,
 * count and group change share the part pointers, which may be null.
 */
#include "content/LaserTurret.h"

#include <cmath>

#include "player/Laser.h"
#include "world/ObjectDraw.h"
#include "world/IMessageServer.h"
#include "world/Kinds.h"

namespace trenzel {

namespace {

vesk::Box corners(float x0, float y0, float z0, float x1, float y1, float z1)
{
    return vesk::Box(vesk::vector4(x1, y1, z1, 1), vesk::vector4(x0, y0, z0, 1));
}

} // namespace

// Three blocks down each flank of the body.
const vesk::Box LaserTurret::partBoxes[partCount] = {
    corners(-10, 10, -10, 2, 18, 8),   corners(2, 10, -10, 14, 18, 8),   corners(14, 10, -10, 25, 18, 8),
    corners(-10, -18, -10, 2, -10, 8), corners(2, -18, -10, 14, -10, 8), corners(14, -18, -10, 25, -10, 8),
};

const vesk::vector4 LaserTurret::warmEmission(0.5f, 0.5f, 1.0f, 1.0f);

LaserTurret::Parts::Parts()
{
    setLife(partLife);
    setChargeAward(partAward);
}

LaserTurret::LaserTurret()
{
    setBox(corners(-10, -10, -10, 25, 10, 10));
    // One plate, 3 deep in front of the muzzle and 10 wide, drawn once per side.
    buildBoxMesh(corners(25, 0, -8, 28, 10, 8), plateMesh_);
    for (int i = 0; i < partCount; ++i) {
        parts_[i] = new Parts;
        parts_[i]->setBox(partBoxes[i]);
        parts_[i]->setParent(this);
    }
    // The parts share the turret's group, so its own beam passes them.
    setGroup(getGroup());
}

void LaserTurret::setGroup(unsigned group)
{
    Chain::setGroup(group);
    for (Parts* p : parts_)
        if (p)
            p->setGroup(group);
}

int LaserTurret::partsLeft() const
{
    int n = 0;
    for (Parts* p : parts_)
        if (p && !p->isKilled())
            ++n;
    return n;
}

Laser* LaserTurret::fire()
{
    auto* beam = new Laser(this, this);
    beam->setPosition(vesk::vector4(muzzleX, 0, 0, 1));
    return beam;
}

void LaserTurret::onUpdate(UpdateMessage* message)
{
    Chain::onUpdate(message);
    if (isKilled())
        return;
    // A killed part is forgotten here so that no later update follows a pointer to it.
    for (Parts*& p : parts_)
        if (p && p->isKilled())
            p = nullptr;
    if (partsLeft() == 0) {
        getMessageServer()->sendDestroy(this, this, DestroyMessage::NORMAL);
        return;
    }
    // Warming waits for fully open plates, 15 frames at one unit each. Opened at 0 and fired at
    // 120, the turret has about 105 warming frames and covers roughly 65 % of the way to
    // warmEmission.
    if (opening_) {
        if (shutter_ < shutterOpen)
            shutter_ = std::fmin(shutter_ + shutterStep, shutterOpen);
        else
            setEmission(getEmission() + (warmEmission - getEmission()) * warmRate);
    } else if (shutter_ > 0) {
        shutter_ = std::fmax(shutter_ - shutterStep, 0.0f);
    }
}

void LaserTurret::draw()
{
    ChildGround::draw();
    const vesk::matrix44 m = getMatrix();
    drawQuads(m * vesk::translationMatrix(0, shutter_, 0), plateMesh_.data(), boxVertexCount);
    // The mesh spans y 0 to 10, so this copy is shifted by a further -10: shut, the two meet at 0;
    // open, they cover 15 to 25 and -25 to -15.
    drawQuads(m * vesk::translationMatrix(0, -shutter_ - 10.0f, 0), plateMesh_.data(), boxVertexCount);
}

LaserTurret_Normal::LaserTurret_Normal(int delay) : delay_(delay) {}

void LaserTurret_Normal::onUpdate(UpdateMessage* message)
{
    LaserTurret_Controler::onUpdate(message);
    LaserTurret* t = turret();
    if (!t || t->isKilled())
        return;
    if (delay_ >= 1) {
        --delay_;
        return;
    }
    // With a delay of 30, the 31st update opens and the 151st fires; the count runs on, so there
    // is one beam.
    const int k = frame_++;
    if (k == 0)
        t->open();
    if (k == fireAt)
        t->fire();
}

} // namespace trenzel
