/*
 * Moves the heavy fighter through its phases and launches its missiles, mines and beam. One phase
 * method runs each frame, counts that phase's frames as k from 1 and calls setPhase when its last
 * frame is done. The missile and laser variants share the glide, the turn and the exit, and differ
 * in fireAt, fireLength and turnStart. Binding records the heading that the glide and the turn
 * start from, so the fighter must already face the right way when its controller is set. Parts are
 * checked at the moment of launch, so a fighter that has lost some fires less.
 */
#include "content/HeavyFighterControlers.h"

#include <cmath>

#include "content/Mine.h"
#include "content/Missile.h"
#include "player/Laser.h"
#include "vesk/matrix44.h"
#include "world/IMessageServer.h"

namespace trenzel {

namespace {

constexpr float degree = 3.14159265358979f / 180.0f;

vesk::vector4 turnedAboutZ(const vesk::vector4& v, float degrees)
{
    return vesk::transformDirection(vesk::rotationMatrix(degrees, 0, 0, 1), v);
}

} // namespace

HeavyFighter_Missiles::HeavyFighter_Missiles(bool followScroll)
    : HeavyFighter_Controler(&HeavyFighter_Missiles::arrive), followScroll_(followScroll)
{
}

void HeavyFighter_Missiles::setObject(GameObject* o)
{
    // The base must bind first, since fighter() reads the bound object; with none bound the stored
    // heading stays as it was.
    HeavyFighter_Controler::setObject(o);
    if (HeavyFighter* f = fighter()) {
        initialDirection_ = f->getDirection();
        glide_ = initialDirection_ * glide;
    }
}

void HeavyFighter_Missiles::onUpdate(UpdateMessage* message)
{
    // The phase runs first and may send the kill in its last frame, so the fighter is checked
    // again before the scroll is added. The scroll adds up correctly because these phases move by
    // steps and never set an absolute position.
    HeavyFighter_Controler::onUpdate(message);
    if (followScroll_ && fighter() && !fighter()->isKilled())
        fighter()->move(scrollInLayer());
}

void HeavyFighter_Missiles::arrive()
{
    const int k = getPhaseFrame() + 1;
    const float t = 90.0f * degree / glideFrames;
    // Each frame moves by the difference of two sines, so the steps add up to sin 90° − sin 0 = 1
    // times the glide. The first step is about 3.5 units, the last about 0.015.
    fighter()->move(glide_ * (std::sin(t * static_cast<float>(k)) - std::sin(t * static_cast<float>(k - 1))));
    if (k >= glideFrames)
        setPhase(&HeavyFighter_Missiles::fire);
}

void HeavyFighter_Missiles::fire()
{
    const int k = getPhaseFrame() + 1;
    fireAt(k);
    const int from = turnStart();
    const int length = fireLength();
    // The half turn is computed from the initial heading, so no rounding builds up: with 300 and
    // 450, frame 375 gives 90° and frame 450 gives 180°. When turnStart equals fireLength, as for
    // the laser, the phase ends before k passes it, which also keeps the divisor from being zero.
    if (k > from) {
        const float turn = 90.0f * (1.0f - std::cos(180.0f * degree * static_cast<float>(k - from) / static_cast<float>(length - from)));
        fighter()->setDirection(turnedAboutZ(initialDirection_, turn));
    }
    if (k >= length)
        setPhase(&HeavyFighter_Missiles::leave);
}

void HeavyFighter_Missiles::fireAt(int k)
{
    for (int v : volleyFrames)
        if (k == v)
            volley();
}

void HeavyFighter_Laser::fireAt(int k)
{
    HeavyFighter* f = fighter();
    const bool nose = f->getNose() && !f->getNose()->isKilled();
    // Set every frame, so the glow drops to 0 as soon as the nose is gone and also on the frame
    // the beam starts. Frame 45 gives 0.5.
    f->setWarmUp(nose && k < warmUpFrames ? static_cast<float>(k) / warmUpFrames : 0.0f);
    if (k == warmUpFrames && nose)
        laserId_ = (new Laser(f, f))->getId();
    if (k == beamEnd) {
        if (Laser* l = getLaser())
            l->startFading();
        laserId_ = 0;
    }
}

Laser* HeavyFighter_Laser::getLaser()
{
    // Id 0 means no beam is held: before frame 90, after frame 210, or when the nose was missing
    // at frame 90.
    if (laserId_ == 0 || !fighter())
        return nullptr;
    return dynamic_cast<Laser*>(getGame().findObject(laserId_));
}

void HeavyFighter_Missiles2::fireAt(int k)
{
    bool volleyNow = false;
    for (int v : volleyFrames2)
        volleyNow = volleyNow || k == v;
    if (!volleyNow)
        return;
    const float sides[2] = {1.0f, -1.0f};
    for (int i = 0; i < 2; ++i) {
        if (!hasArm(i))
            continue;
        // Both missiles of an arm start at the same point and differ only in how far they swing
        // out, so a full volley is four missiles.
        for (float swing : armSwings2) {
            Missile* m = launch(armPosition(i));
            m->setLaunchOffset(turnedAboutZ(vesk::vector4(swing, 0, 0, 0), armSwingTurn * sides[i]));
        }
    }
}

void HeavyFighter_Missiles::volley()
{
    const float sides[2] = {1.0f, -1.0f};
    for (int i = 0; i < 2; ++i) {
        if (hasSide(i))
            launch(worldPoint(vesk::vector4(sideMuzzleX, sideMuzzleY * sides[i], 0, 1)));
        if (hasArm(i)) {
            Missile* m = launch(armPosition(i));
            // The sign mirrors the swing: for arm 0 the offset is about (−35, 35), backward and
            // out to its own side, and for arm 1 (−35, −35).
            m->setLaunchOffset(turnedAboutZ(vesk::vector4(armSwing, 0, 0, 0), armSwingTurn * sides[i]));
        }
    }
}

Missile* HeavyFighter_Missiles::launch(const vesk::vector4& world)
{
    Missile* m = new BurstMissile;
    // Positions and directions are relative to the missile's own parent, which need not be the
    // fighter's, so both go through world coordinates.
    const vesk::matrix44 layer = m->getParentInverseMatrix();
    m->setPosition(vesk::transformPoint(layer, world));
    m->setDirection(vesk::transformDirection(layer, worldDirection()));
    m->setGroup(group());
    m->setFollowScroll(followScroll_);
    return m;
}

void HeavyFighter_Missiles::leave()
{
    HeavyFighter* f = fighter();
    // The speed grows before the move, so frame n covers 0.03 × n: 6 a frame at the end and about
    // 603 units in all.
    speed_ += leaveThrust;
    f->move(f->getDirection() * speed_);
    if (getPhaseFrame() + 1 >= leaveFrames)
        getMessageServer()->sendKill(nullptr, f);
}

HeavyFighter_PutMines::HeavyFighter_PutMines() : HeavyFighter_Controler(&HeavyFighter_PutMines::stand) {}

void HeavyFighter_PutMines::setObject(GameObject* o)
{
    HeavyFighter_Controler::setObject(o);
    if (HeavyFighter* f = fighter()) {
        start_ = f->getRelativePosition();
        initialDirection_ = f->getDirection();
    }
}

void HeavyFighter_PutMines::stand()
{
    HeavyFighter* f = fighter();
    const int k = getPhaseFrame() + 1;
    const float s = std::sin(90.0f * degree * static_cast<float>(k) / reachFrames);
    // Set from the start point, not added up, so any other movement of the fighter during this
    // phase is overwritten. Frame 150 is at about 409 units, frame 500 at 900 and frame 600 back
    // at about 856.
    f->setPosition(start_ + initialDirection_ * (reach * s));
    if (k == dropAt) {
        const float sides[2] = {1.0f, -1.0f};
        for (int i = 0; i < 2; ++i) {
            if (!hasSide(i))
                continue;
            BurstMine* m = new BurstMine;
            const vesk::matrix44 layer = m->getParentInverseMatrix();
            m->setPosition(vesk::transformPoint(layer, worldPoint(vesk::vector4(mineX, mineY * sides[i], 0, 1))));
            // Negative, so the mines fly backward from the heading while the fighter still goes
            // forward.
            m->setVelocity(vesk::transformDirection(layer, worldDirection()) * -mineThrow);
            m->setGroup(group());
        }
    }
    if (k > turnFrom) {
        const float turn = 90.0f * (1.0f - std::cos(180.0f * degree * static_cast<float>(k - turnFrom) / (standFrames - turnFrom)));
        f->setDirection(turnedAboutZ(initialDirection_, turn));
    }
    if (k >= standFrames)
        setPhase(&HeavyFighter_PutMines::leave);
}

void HeavyFighter_PutMines::leave()
{
    HeavyFighter* f = fighter();
    const int k = getPhaseFrame() + 1;
    // Fires once, after the half turn is complete, so these missiles face the way the fighter
    // leaves.
    if (k == 1) {
        const float sides[2] = {1.0f, -1.0f};
        for (int i = 0; i < 2; ++i) {
            if (!hasArm(i))
                continue;
            for (float swing : armSwings) {
                Missile* m = new BurstMissile;
                const vesk::matrix44 layer = m->getParentInverseMatrix();
                m->setPosition(vesk::transformPoint(layer, armPosition(i)));
                m->setDirection(vesk::transformDirection(layer, worldDirection()));
                m->setGroup(group());
                m->setLaunchOffset(turnedAboutZ(vesk::vector4(swing, 0, 0, 0), armSwingTurn * sides[i]));
            }
        }
    }
    speed_ += leaveThrust;
    f->move(f->getDirection() * speed_);
    if (k >= leaveFrames)
        getMessageServer()->sendKill(nullptr, f);
}

} // namespace trenzel
