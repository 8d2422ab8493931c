/*
 * Builds the large carrier with its hull and hatches, and steers it in while the hatches release
 * their cargo. The carrier and its hatches share one group, and its update drops killed hatches
 * and lifts the invincibility once none is left. The controller hands each hatch a generator when
 * it is bound, then eases the carrier to its target and lets it drift. Position and direction must
 * be set before the controller, since the path is worked out at binding.
 */
#include "content/LargeCarrier.h"

#include <cmath>

#include "content/Effects.h"
#include "content/EnemyOperations.h"
#include "world/Solid.h"

namespace trenzel {

namespace {

constexpr float degree = 3.14159265358979f / 180.0f;

// Takes the low corner first, while the box is built from the high corner first.
vesk::Box corners(float x0, float y0, float z0, float x1, float y1, float z1)
{
    return vesk::Box(vesk::vector4(x1, y1, z1, 1), vesk::vector4(x0, y0, z0, 1));
}

} // namespace

const vesk::Box LargeCarrier::hullBoxes[5] = {
    corners(-155, -40, -30, 205, 40, -15), corners(-180, -80, -40, -140, 80, -10),
    corners(130, -120, -30, 170, 120, -10), corners(30, -120, -30, 70, 120, -10),
    corners(-70, -120, -30, -30, 120, -10),
};

LargeCarrier::LargeCarrier()
{
    setBox(corners(165, -50, -30, 245, 50, 30));
    setLife(70);
    setChargeAward(100);
    setBound(vesk::Box(vesk::vector4(1500, 1500, 1500, 0)));
    setInvincibleMode(true);
    for (int i = 0; i < 5; ++i)
        buildBoxMesh(hullBoxes[i], hullMeshes_[i]);
    const unsigned group = newGroup();
    setGroup(group);
    const float xs[3] = {105, 0, -105};
    // Hatches 0 to 2 lie on the +y side and 3 to 5 on the −y side, each facing outward. Hatch 4,
    // for example, sits at (0, −5) and faces −y.
    for (int i = 0; i < hatchCount; ++i) {
        const float side = i < 3 ? 1.0f : -1.0f;
        LargeHatch* h = new LargeHatch;
        h->setParent(this);
        h->setPosition(vesk::vector4(xs[i % 3], 5 * side, 0, 1));
        h->setDirection(vesk::vector4(0, side, 0, 0));
        h->setGroup(group);
        hatches_[i] = h;
    }
}

void LargeCarrier::onUpdate(UpdateMessage* message)
{
    Base::onUpdate(message);
    ++frame_;
    bool any = false;
    for (LargeHatch*& h : hatches_) {
        // The pointer is dropped as soon as the hatch is marked killed, so later calls through
        // getHatch do not reach a deleted one.
        if (h && h->isKilled())
            h = nullptr;
        any = any || h;
    }
    if (isInvincibleMode() && !any)
        setInvincibleMode(false);
}

void LargeCarrier::onDestroy(DestroyMessage* message)
{
    // A quiet destroy still scatters explosions over the hull boxes; it only leaves out the big
    // impact with its sound and push.
    const bool quiet = message->getFlags() == DestroyMessage::QUIET;
    Base::onDestroy(message);
    const vesk::matrix44 transform = getMatrix();
    for (const vesk::Box& hull : hullBoxes)
        spawnExplosions(hull, transform, 20, 1.5f);
    if (!quiet)
        bigImpact(getPosition());
}

std::vector<Burner> LargeCarrier::getBurners()
{
    const float size = burnerSize(60, 5, frame_, 43);
    return {burnerAt(getMatrix(), vesk::vector4(-195, 60, -25, 1), size),
            burnerAt(getMatrix(), vesk::vector4(-195, -60, -25, 1), size)};
}

void LargeCarrier::draw()
{
    Base::draw();
    const vesk::matrix44 m = getMatrix();
    for (const BoxMesh& mesh : hullMeshes_)
        drawQuads(m, mesh.data(), boxVertexCount);
    drawBurners(getBurners());
}

void LargeCarrier_GenFighter::setObject(GameObject* o)
{
    TControler::setObject(o);
    LargeCarrier* c = getObject();
    if (!c)
        return;
    // Hatches facing each other share a delay: 0 and 3 start at once, 1 and 4 after 50, 2 and 5
    // after 100.
    const int delays[LargeCarrier::hatchCount] = {0, 50, 100, 0, 50, 100};
    for (int i = 0; i < LargeCarrier::hatchCount; ++i)
        if (LargeHatch* h = c->getHatch(i))
            h->setControler(makeHatchControler(delays[i]));
    start_ = c->getRelativePosition();
    target_ = start_ + c->getDirection() * 500.0f;
}

IControler* LargeCarrier_GenFighter::makeHatchControler(int delay)
{
    return new Hatch_GenRushFighter(300, delay, false);
}

IControler* LargeCarrier_GenMissileShell::makeHatchControler(int delay)
{
    return new Hatch_GenMissileShell(300, delay, false);
}

void LargeCarrier_GenFighter::onUpdate(UpdateMessage* message)
{
    TControler::onUpdate(message);
    LargeCarrier* c = getObject();
    if (!c)
        return;
    ++frame_;
    // Frame 150 is at about 354 of the 500 units, and frame 299 stops less than 0.01 short of the
    // target. The entry sets the position outright, while the drift after it adds to wherever the
    // carrier is, along its layer's x and not its own direction.
    if (frame_ <= 299) {
        const float s = std::sin(90.0f * degree * static_cast<float>(frame_) / 300.0f);
        c->setPosition(start_ + (target_ - start_) * s);
    } else {
        c->move(vesk::vector4(-0.3f, 0, 0, 0));
    }
}

} // namespace trenzel
