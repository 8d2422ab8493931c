/*
 * Moves spiked mines towards the nearest ship and turns a touch or a Destroy into one parting
 * effect. Update sets the pull, lets the base classes do their part, then steps the position
 * itself. A contact only sends a Destroy message; onDestroy answers it and calls leave(), which
 * each kind supplies.
 */
#include "content/Mine.h"

#include <cmath>

#include "content/Effects.h"
#include "content/Gravity.h"
#include "content/Impact.h"
#include "content/MineBurst.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Kinds.h"
#include "world/NearestPlayer.h"
#include "world/ObjectDraw.h"

namespace trenzel {

namespace {

// Degrees a frame; the axis comes from the spin template (the game's generator).
constexpr float spinSpeed = 2.0f;

vesk::Box halfExtents(float x, float y, float z) { return vesk::Box(vesk::vector4(x, y, z, 0)); }

} // namespace

MineBase::MineBase(float body, float spike, float spikeWidth, float life)
{
    setBox(halfExtents(body, body, body));
    setLife(life);
    setRotateSpeed(spinSpeed);
    setSpeedLimit(cruiseSpeed);
    // The spikes are only drawn; setBox gets the body alone. A Mine's 22.5 spikes stand 7.5 clear
    // of its 15 body.
    buildBoxMesh(halfExtents(spike, spikeWidth, spikeWidth), spikes_[0]);
    buildBoxMesh(halfExtents(spikeWidth, spike, spikeWidth), spikes_[1]);
    buildBoxMesh(halfExtents(spikeWidth, spikeWidth, spike), spikes_[2]);
}

void MineBase::onUpdate(UpdateMessage* message)
{
    // The pull is set before the velocity template adds it in.
    vesk::vector4 toward = nearestPlayerPosition(getPosition()) - getPosition();
    toward.w = 0;
    // The pull is found in world terms, but position and velocity are kept in the parent's frame,
    // so it is turned to match.
    if (getParent())
        toward = vesk::transformDirection(getParentInverseMatrix(), toward);
    // A mine exactly on its target gets no pull, as a zero vector cannot be normalised. From rest,
    // 0.025 a frame takes about 100 frames to reach the cruise speed of 2.5.
    setAcceleration(vesk::length(toward) > 0.0f ? vesk::normalise(toward) * homing : vesk::vector4());
    MineChain::onUpdate(message);
    ++frame_;
    // With no z velocity, the damping below takes z from 100 to 95, then 90.25, and halves it in
    // about 14 frames.
    vesk::vector4 p = getRelativePosition() + getVelocity();
    // Drawn back into the ships' plane.
    p.z *= 0.95f;
    setPosition(p);
}

void MineBase::onCollide(CollideMessage* message)
{
    MineChain::onCollide(message);
    GameObject* other = message->getFrom();
    if (exploding_ || isKilled() || !toSolid(other) || toFraction(other))
        return;
    // One Destroy however many contacts the frame brings.
    exploding_ = true;
    getMessageServer()->sendDestroy(other, this, DestroyMessage::NORMAL);
}

void MineBase::onDestroy(DestroyMessage* message)
{
    // Read before the base class handles the message, so that a second Destroy leaves nothing
    // more.
    const bool wasDestroyed = isDestroyed();
    MineChain::onDestroy(message);
    exploding_ = true;
    if (!wasDestroyed && message->getFlags() != DestroyMessage::QUIET)
        leave(getPosition());
}

bool MineBase::glow(float[4]) const { return false; }

void MineBase::draw()
{
    float emission[4];
    const bool lit = getFlashEmission(emission) || glow(emission);
    if (lit)
        setEmission(emission);
    const vesk::matrix44 m = getMatrix();
    drawQuads(m, getMesh().data(), boxVertexCount);
    for (const BoxMesh& spike : spikes_)
        drawQuads(m, spike.data(), boxVertexCount);
    if (lit) {
        const float none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        setEmission(none);
    }
    if (getGame().getFrame() - getLastHitFrame() < 60)
        drawLifeGauge(getPosition(), getLife() / 5.0f);
}

Mine::Mine() : MineBase(15, 22.5f, 10, 15) {}

void Mine::leave(const vesk::vector4& p) { smallImpact(p); }

MiniMine::MiniMine() : MineBase(10, 15, 7, 5) {}

void MiniMine::leave(const vesk::vector4& p) { shockWave(p, shockRadius, shockStrength, this); }

GravityMine::GravityMine() : MineBase(15, 22.5f, 10, 15) {}

void GravityMine::leave(const vesk::vector4& p) { new Gravity(p, wellRadius); }

bool GravityMine::glow(float rgba[4]) const
{
    // A slow red throb, about once a second.
    const double radians = static_cast<double>(getFrame()) * 6.0 * 3.14159265358979323846 / 180.0;
    // At 6° a frame, red peaks at 1 on frame 15, falls to 0 on frame 45 and repeats every 60.
    rgba[0] = 0.5f + 0.5f * static_cast<float>(std::sin(radians));
    rgba[1] = 0.0f;
    rgba[2] = 0.0f;
    rgba[3] = 1.0f;
    return true;
}

BurstMine::BurstMine() : MineBase(15, 22.5f, 10, 15) {}

void BurstMine::leave(const vesk::vector4& p) { new MineBurst(p, burstRadius, burstFrames); }

MiniBurstMine::MiniBurstMine() : MineBase(10, 15, 7, 5) {}

void MiniBurstMine::leave(const vesk::vector4& p)
{
    // The burst registers itself with the game in its constructor, so no pointer is kept.
    new MineBurst(p, burstRadius, burstFrames);
    redRingSmall(p);
}

} // namespace trenzel
