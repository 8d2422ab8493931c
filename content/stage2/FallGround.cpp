/*
 * Brings terrain pieces down or up to a rest height and holds them there. Each update picks an
 * acceleration towards that height, lets the base class move the piece, then compares the heights
 * before and after the move. Once the two straddle the rest height, settled_ switches both steps
 * off.
 */
#include "content/stage2/FallGround.h"

#include <boost/any.hpp>

#include "content/stage2/LightGroundDrawer.h"
#include "world/DebugText.h"

namespace trenzel::stage2 {

namespace {

vesk::Box halfExtents(float x, float y, float z) { return vesk::Box(vesk::vector4(x, y, z, 0)); }

} // namespace

FallPiece::FallPiece(const vesk::Box& box, float gravity, float speedLimit, float restHeight)
    : gravity_(gravity), restHeight_(restHeight)
{
    setBox(box);
    setSpeedLimit(speedLimit);
    // The limit holds at once: a piece does not overshoot it and slow down again.
    setDecay(0);
    addLitGround(this);
}

void FallPiece::onUpdate(UpdateMessage* message)
{
    if (!settled_) {
        // The acceleration follows the side the piece is on, so one rule serves floors and
        // ceilings. settled_ is not cleared again, so a new rest height only steers a piece that
        // is still falling.
        const float y = getRelativePosition().y;
        setAcceleration(vesk::vector4(0, y > restHeight_ ? -gravity_ : gravity_, 0, 0));
    }
    const float before = getRelativePosition().y;
    Base::onUpdate(message);
    if (settled_)
        return;
    // Landing on the rest height exactly, from whichever side it came.
    const vesk::vector4 p = getRelativePosition();
    // A product of zero or less means the move reached or crossed the height. With rest -242,
    // going from -240 to -243 gives 2 * -1 = -2, so y snaps to -242.
    if ((before - restHeight_) * (p.y - restHeight_) <= 0) {
        setPosition(vesk::vector4(p.x, restHeight_, p.z, 1));
        setVelocity(vesk::vector4(0, 0, 0, 0));
        setAcceleration(vesk::vector4(0, 0, 0, 0));
        settled_ = true;
    }
}

bool FallPiece::call(const std::string& name, const boost::any& argument)
{
    if (name == "setRestHeight") {
        setRestHeight(boost::any_cast<float>(argument));
        return true;
    }
    return Base::call(name, argument);
}

std::string FallPiece::toString()
{
    return Base::toString() + debugText("rest: %.2f%s\n", restHeight_, settled_ ? " (settled)" : "");
}

MiniFallBlock::MiniFallBlock()
    : FallPiece(halfExtents(halfSize, halfSize, halfSize), gravity, speedLimit, restHeight)
{
}

MiniFallGround::MiniFallGround() : FallPiece(halfExtents(40, 8, 25), gravity, speedLimit, restHeight) {}

FallGround::FallGround() : FallPiece(halfExtents(120, 20, 40), gravity, speedLimit, restHeight) {}

} // namespace trenzel::stage2
