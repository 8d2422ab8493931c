/*
 * Flies missiles through a launch and a powered run until they hit something or leave the screen.
 * During the launch an eased swing is added to the position; after it, thrust along the direction
 * feeds the velocity and the screen check begins. Contact only sends a Destroy message, and
 * onDestroy then calls leave() for the kind's effect. Update also records the tail's world
 * positions, which getBurners() turns into the trail that draw() shows behind the flame.
 */
#include "content/Missile.h"

#include <cmath>

#include "content/Effects.h"
#include "content/Gravity.h"
#include "content/Impact.h"
#include "content/MineBurst.h"
#include "vesk/Camera.h"
#include "vesk/Texture.h"
#include "vesk/matrix44.h"
#include "world/EffectMedia.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Box.h"
#include "world/Kinds.h"
#include "world/ObjectDraw.h"
#include "world/Services.h"

namespace trenzel {

namespace {

constexpr float degree = 3.14159265358979f / 180.0f;

void setColour(float rgba[4], float r, float g, float b)
{
    rgba[0] = r;
    rgba[1] = g;
    rgba[2] = b;
    rgba[3] = 1.0f;
}

} // namespace

Missile::Missile()
{
    // The body runs from x 0 to 30, so the missile's position is the middle of its tail end and
    // the flame at -4 sits just behind it.
    setBox(vesk::Box(vesk::vector4(30, 10, 10, 1), vesk::vector4(0, -10, -10, 1)));
    setLife(3);
    setSpeedLimit(cruiseSpeed);
}

void Missile::setLaunchOffset(const vesk::vector4& offset) { launchOffset_ = vesk::vector4(offset.x, offset.y, offset.z, 0); }

// Zero or less becomes 1, as the update divides by this; the whole swing then happens in the first
// update.
void Missile::setLaunchFrames(int frames) { launchFrames_ = frames > 0 ? frames : 1; }

void Missile::onUpdate(UpdateMessage* message)
{
    if (frame_ == 0) {
        launchStart_ = getRelativePosition();
        vesk::vector4 swing = vesk::transformDirection(getMatrix(), launchOffset_);
        if (getParent())
            swing = vesk::transformDirection(getParentInverseMatrix(), swing);
        launchSwing_ = swing;
        // A velocity given before the first update is kept; only a missile at rest gets the launch
        // speed.
        if (vesk::length(getVelocity()) == 0.0f)
            setVelocity(getDirection() * launchSpeed);
    }
    // It burns only once it is clear of its launcher.
    setAcceleration(frame_ >= launchFrames_ ? getDirection() * thrust : vesk::vector4());
    Chain::onUpdate(message);
    ++frame_;
    vesk::vector4 p = getRelativePosition();
    if (frame_ <= launchFrames_) {
        // Each frame adds the rise of a quarter sine wave, and the rises sum to 1, so the full
        // swing is covered. With 30 frames and a 30 unit swing the first step is about 1.57 and
        // the last about 0.04. Adding steps instead of setting a position lets velocity and scroll
        // act as well.
        const float t = 90.0f * degree / static_cast<float>(launchFrames_);
        p = p + launchSwing_ * (std::sin(t * static_cast<float>(frame_)) - std::sin(t * static_cast<float>(frame_ - 1)));
    }
    p = p + getVelocity();
    if (followScroll_) {
        vesk::vector4 scroll = getScrollVelocity();
        if (getParent())
            scroll = vesk::transformDirection(getParentInverseMatrix(), scroll);
        p = p + scroll;
    }
    setPosition(vesk::vector4(p.x, p.y, p.z, 1));
    if (frame_ % trailSpacing == 0) {
        // Shifted from the oldest end so that no point is overwritten before it is copied.
        for (int i = trailLength - 1; i > 0; --i)
            trail_[i] = trail_[i - 1];
        trail_[0] = vesk::transformPoint(getMatrix(), vesk::vector4(-4, 0, 0, 1));
        if (trailCount_ < trailLength)
            ++trailCount_;
    }
    if (frame_ > launchFrames_)
        checkScreen();
}

void Missile::checkScreen()
{
    vesk::vector4 screen;
    // If the projection fails the missile stays. On a 640 × 480 screen it is killed outside x -300
    // to 940 or y -300 to 780.
    if (getGame().getCamera()->projectToScreen(getPosition(), screen) &&
        (screen.x < -screenMargin || screen.x > vesk::screenWidth + screenMargin || screen.y < -screenMargin ||
         screen.y > vesk::screenHeight + screenMargin))
        getMessageServer()->sendKill(nullptr, this);
}

void Missile::onCollide(CollideMessage* message)
{
    Chain::onCollide(message);
    GameObject* other = message->getFrom();
    if (exploding_ || isKilled() || !toSolid(other) || toFraction(other))
        return;
    // One Destroy however many contacts the frame brings.
    exploding_ = true;
    getMessageServer()->sendDestroy(other, this, DestroyMessage::NORMAL);
}

void Missile::onDestroy(DestroyMessage* message)
{
    // Asked before the base class handles the message, so that a repeated Destroy leaves no second
    // effect.
    const bool wasDestroyed = isDestroyed();
    Chain::onDestroy(message);
    exploding_ = true;
    if (!wasDestroyed && message->getFlags() != DestroyMessage::QUIET)
        leave(getPosition());
}

std::vector<Burner> Missile::getBurners()
{
    const float size = burnerSize(30, 8, frame_, 73);
    std::vector<Burner> burners{burnerAt(getMatrix(), vesk::vector4(-4, 0, 0, 1), size)};
    // Sizes run from 6/7 of the flame for the newest point to 1/7 for the sixth.
    for (int i = 0; i < trailCount_; ++i)
        burners.push_back(Burner{trail_[i], size * static_cast<float>(trailLength - i) / (trailLength + 1)});
    return burners;
}

void Missile::draw()
{
    float emission[4];
    const bool lit = getFlashEmission(emission) || tint(emission);
    if (lit)
        setEmission(emission);
    drawQuads(getMatrix(), getMesh().data(), boxVertexCount);
    if (lit) {
        const float none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        setEmission(none);
    }
    if (getGame().getFrame() - getLastHitFrame() < 60)
        drawLifeGauge(getPosition(), getLife() / 5.0f);
    const std::vector<Burner> burners = getBurners();
    drawBurners({burners.front()});
    if (burners.size() < 2 || !Services::hasGraphics())
        return;
    // The trail thins and fades with age.
    const vesk::matrix44 billboard = getGame().getBillboard();
    std::vector<float> matrices;
    std::vector<SpriteLook> looks;
    for (std::size_t i = 1; i < burners.size(); ++i) {
        const Burner& b = burners[i];
        vesk::matrix44 m = vesk::translationMatrix(b.position.x, b.position.y, b.position.z);
        m.multiply(billboard);
        m.scale(2 * b.size, 2 * b.size, 2 * b.size);
        matrices.insert(matrices.end(), m.data(), m.data() + 16);
        SpriteLook look;
        // Index 1 is the newest point: alpha 171 there, 28 at index 6.
        look.colour[3] = static_cast<unsigned char>(200 * (trailLength + 1 - i) / (trailLength + 1));
        looks.push_back(look);
    }
    drawSpriteBatch(matrices, static_cast<int>(looks.size()), effectTexture("burner.png"), &looks);
}

void BurstMissile::leave(const vesk::vector4& p)
{
    shockWave(p, shockRadius, shockStrength, this);
    new MineBurst(p, burstRadius, burstFrames);
    redRingSmall(p);
}

bool BurstMissile::tint(float rgba[4]) const
{
    // With true returned every time, the body carries this colour whenever no hit flash replaces
    // it.
    setColour(rgba, 0.6f, 0.2f, 0.0f);
    return true;
}

void GravityMissile::leave(const vesk::vector4& p) { new Gravity(p, wellRadius); }

bool GravityMissile::tint(float rgba[4]) const
{
    setColour(rgba, 0.35f, 0.05f, 0.6f);
    return true;
}

} // namespace trenzel
