#pragma once
// The corridor of stage 2's boss: ground pieces that run with the scroll, an upper and a lower
// one per section, each with a row of blocks that slide out of it into the corridor and back.
// A block knocked by "setVel" flies off with that velocity, which dies away, and then settles
// back to its slow vertical bounce. Both are drawn by the lit-ground drawer.

#include "content/Ground.h"
#include "world/HaveVelocity.h"

namespace trenzel::stage2 {

class LGround : public Ground {
public:
    // Half extents: a section is 180 long.
    static constexpr float halfLength = 90.0f;
    static constexpr float halfHeight = 40.0f;
    static constexpr float halfDepth = 40.0f;
    // The corridor's inner faces stand at ±surface.
    static constexpr float surface = 200.0f;

    // Registers with the current game at x, the upper or the lower piece.
    LGround(float x, bool upper);

    bool isUpper() const { return upper_; }
    // y of the face towards the corridor, in the piece's own frame.
    float getInnerFace() const { return upper_ ? -halfHeight : halfHeight; }

    // Runs with the scroll.
    void onUpdate(UpdateMessage* message) override;
    float getDrawPriority() override { return -1.0f; }

private:
    bool upper_;
    bool laid_ = false;
};

class VBoundBlock : public HaveVelocity<ChildGround> {
public:
    using Base = HaveVelocity<ChildGround>;
    static constexpr float halfSize = 18.0f;
    static constexpr float bounceSpeed = 0.2f;
    // How far out of its piece it slides before it turns back.
    static constexpr float travel = 60.0f;
    // What is left of a knock's sideways speed each frame, and how fast the vertical speed
    // returns to the bounce.
    static constexpr float sideDamping = 0.95f;
    static constexpr float settle = 0.03f;

    // Registers with the current game, on the piece at x along it, resting against its inner
    // face and moving at vy (its sign says which way it starts).
    VBoundBlock(LGround* piece, float x, float vy);

    // Height out of the piece's face: 0 resting, up to `travel`.
    float getOut();

    void onUpdate(UpdateMessage* message) override;
    float getDrawPriority() override { return -1.0f; }

private:
    // +1 when the corridor lies towards +y of the piece (the lower piece), −1 otherwise.
    float inward_;
    // y of the block's centre at rest, in the piece's frame.
    float rest_;
    // The direction of the current bounce along inward_: +1 out, −1 back.
    float heading_;
};

} // namespace trenzel::stage2
