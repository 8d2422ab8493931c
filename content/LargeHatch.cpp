/*
 * Runs breakable hatches and the two behaviours that send enemies out of them on a timer. A
 * behaviour counts updates, calls open() ahead of the release and close() in the next cycle. Those
 * calls only flip a flag and restart the door's frame count; the hatch's own update then moves the
 * door, and draw() applies its height to the end plate alone. A released enemy is placed by taking
 * the hatch's world position and heading into the frame of the enemy's parent.
 */
#include "content/LargeHatch.h"

#include <cmath>

#include "content/EnemyOperations.h"
#include "content/FighterControlers.h"
#include "content/Shell.h"
#include "world/Kinds.h"

namespace trenzel {

namespace {

constexpr float degree = 3.14159265358979f / 180.0f;

vesk::Box corners(float x0, float y0, float z0, float x1, float y1, float z1)
{
    // Box takes the high corner first, so the two are swapped here and the tables below can read
    // low to high.
    return vesk::Box(vesk::vector4(x1, y1, z1, 1), vesk::vector4(x0, y0, z0, 1));
}

} // namespace

// The door count starts at its end, which leaves the door at 0 until the first open().
HatchBase::HatchBase(int doorFrames, const vesk::Box (&plates)[plateCount])
    : doorFrames_(doorFrames), doorFrame_(doorFrames)
{
    for (int i = 0; i < plateCount; ++i)
        buildBoxMesh(plates[i], plateMeshes_[i]);
    setDirection(vesk::vector4(0, 1, 0, 0));
}

void HatchBase::open()
{
    if (open_)
        return;
    open_ = true;
    doorFrame_ = 0;
}

void HatchBase::close()
{
    if (!open_)
        return;
    open_ = false;
    doorFrame_ = 0;
}

void HatchBase::onUpdate(UpdateMessage* message)
{
    HaveDirection::onUpdate(message);
    if (doorFrame_ < doorFrames_) {
        ++doorFrame_;
        // With 45 door frames, the 15th gives 30°: 12.5 while opening, about 21.7 while closing.
        // Once the count reaches doorFrames_ the door keeps its last value.
        const float a = 90.0f * degree * static_cast<float>(doorFrame_) / static_cast<float>(doorFrames_);
        door_ = 25.0f * (open_ ? std::sin(a) : std::cos(a));
    }
}

void HatchBase::draw()
{
    float emission[4];
    const bool flashing = getFlashEmission(emission);
    if (flashing)
        setEmission(emission);
    const vesk::matrix44 m = getMatrix();
    for (int i = 0; i < plateCount; ++i) {
        if (i == endPlate)
            drawQuads(m * vesk::translationMatrix(0, 0, door_), plateMeshes_[i].data(), boxVertexCount);
        else
            drawQuads(m, plateMeshes_[i].data(), boxVertexCount);
    }
    if (flashing) {
        const float none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        setEmission(none);
    }
    if (getGame().getFrame() - getLastHitFrame() < 60)
        drawLifeGauge(getPosition(), getLife() / 5.0f);
}

// Order matters: draw() slides whichever plate sits at index endPlate, here the one across x 90 to
// 100.
const vesk::Box LargeHatch::plates[plateCount] = {
    corners(0, -40, 12, 90, 40, 21),   corners(0, -50, -15, 100, 50, -12), corners(90, -40, -12, 100, 40, 18),
    corners(0, -40, -12, 10, 40, 18),  corners(0, 40, -12, 100, 50, 18),   corners(0, -50, -12, 100, -40, 18),
    corners(0, -35, 15, 65, 35, 25),
};

LargeHatch::LargeHatch() : HatchBase(doorFrames, plates)
{
    setBox(corners(0, -50, -15, 100, 50, 15));
    setLife(80);
    setChargeAward(80);
}

void LargeHatch::onCollide(CollideMessage* message)
{
    HatchBase::onCollide(message);
    GameObject* other = message->getFrom();
    if (!other || isKilled())
        return;
    if (toGround(other))
        getMessageServer()->sendDamage(other, this, 3.0f, nullptr);
    else
        contactDamage(this, other, 0.1f);
}

Hatch_GenRushFighter::Hatch_GenRushFighter(int period, int delay, bool followScroll)
    : period_(period), delay_(delay), followScroll_(followScroll)
{
}

void Hatch_GenRushFighter::onUpdate(UpdateMessage* message)
{
    TControler::onUpdate(message);
    LargeHatch* h = getObject();
    if (!h)
        return;
    if (delay_ >= 1) {
        --delay_;
        return;
    }
    ++counter_;
    // With a period of 200 it opens at 150, releases at 200 and closes at 60 of the next cycle; in
    // the first cycle that close meets a shut hatch and does nothing. The period must exceed 110
    // for the door to stand open at the release: at 100 it would open at 50 and shut at 60.
    const int k = counter_ % (period_ + 1);
    if (k == period_) {
        // The hatch's world position and heading, turned into the frame the fighter hangs under.
        Fighter* f = new Fighter;
        const vesk::matrix44 layer = f->getParentInverseMatrix();
        f->setPosition(vesk::transformPoint(layer, h->getPosition()));
        f->setDirection(vesk::transformDirection(layer, vesk::transformDirection(h->getMatrix(), vesk::vector4(1, 0, 0, 0))));
        f->setGroup(h->getGroup());
        f->setControler(new Fighter_Rush(90, followScroll_));
    }
    if (k == period_ - 50)
        h->open();
    if (k == 60)
        h->close();
}

Hatch_GenMissileShell::Hatch_GenMissileShell(int period, int delay, bool followScroll, float dash)
    : period_(period), delay_(delay), followScroll_(followScroll), dash_(dash)
{
}

void Hatch_GenMissileShell::onUpdate(UpdateMessage* message)
{
    Hatch_Controler::onUpdate(message);
    HatchBase* h = hatch();
    // A killed hatch stops the count as well, so nothing more is released from it.
    if (!h || h->isKilled())
        return;
    if (delay_ >= 1) {
        --delay_;
        return;
    }
    ++counter_;
    const int k = counter_ % (period_ + 1);
    if (k == period_)
        placeAtHatch(new Shell)->setControler(new Shell_BurstMissile(dash_, followScroll_));
    if (k == period_ - 50)
        h->open();
    if (k == 60)
        h->close();
}

} // namespace trenzel
