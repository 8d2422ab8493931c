#pragma once
// Stage 2's falling terrain: ground pieces (no life, weapons stop at them) that a scene drops
// into the field. Each falls towards its rest height, from above or from below, gathering speed
// up to a limit, and stops there; from then on it only travels with the scroll, a floor or a
// ceiling of the field that the ship must keep clear of. While it falls it also settles into the
// z = 0 plane. Blasts do not shove terrain.
//
// The three sizes: MiniFallBlock, a small cube that drops fast; MiniFallGround, a low slab;
// FallGround, a long heavy slab that comes down slowly. They are drawn by stage 2's lit-ground
// drawer, never by the draw pass.

#include <string>

#include "content/Ground.h"
#include "world/HaveFallAttrib.h"

namespace trenzel::stage2 {

class FallPiece : public HaveFallAttrib<Ground> {
public:
    using Base = HaveFallAttrib<Ground>;

    // Rests at its rest height (the bottom of the field by default); registers with the game
    // and the lit-ground drawer.
    FallPiece(const vesk::Box& box, float gravity, float speedLimit, float restHeight);

    void onUpdate(UpdateMessage* message) override;
    void onAccel(AccelMessage*) override {}
    // Drawn by the lit-ground drawer only.
    float getDrawPriority() override { return -1; }
    // "setRestHeight" (float).
    bool call(const std::string& name, const boost::any& argument) override;
    std::string toString() override;

    // Where the centre comes to rest in y (its parent's frame); it falls towards it.
    void setRestHeight(float y) { restHeight_ = y; }
    float getRestHeight() const { return restHeight_; }
    float getGravity() const { return gravity_; }
    bool isSettled() const { return settled_; }

private:
    float gravity_;
    float restHeight_;
    bool settled_ = false;
};

// 24 wide: drops at up to 6 a frame.
class MiniFallBlock : public FallPiece {
public:
    static constexpr float gravity = 0.08f;
    static constexpr float speedLimit = 6;
    static constexpr float halfSize = 12;
    static constexpr float restHeight = -250 + halfSize;
    MiniFallBlock();
};

// 80 × 16: up to 4 a frame.
class MiniFallGround : public FallPiece {
public:
    static constexpr float gravity = 0.05f;
    static constexpr float speedLimit = 4;
    static constexpr float restHeight = -250 + 8;
    MiniFallGround();
};

// 240 × 40: up to 2.5 a frame.
class FallGround : public FallPiece {
public:
    static constexpr float gravity = 0.03f;
    static constexpr float speedLimit = 2.5f;
    static constexpr float restHeight = -250 + 20;
    FallGround();
};

} // namespace trenzel::stage2
