#pragma once
// Solid terrain (kind GROUND | SOLID): a box with no life that weapons stop at. Ground hangs under
// the world's root layer; ChildGround is a piece of another object (set by "setParent"). A script
// that destroys a piece breaks it like an enemy: explosions, and debris unless told otherwise.

#include "world/Box.h"
#include "world/HaveBoxBound.h"
#include "world/HaveBoxCollision.h"
#include "world/HaveParent.h"
#include "world/HavePosition.h"
#include "world/Kinds.h"

namespace trenzel {

class BasicGround : public HaveBoxBound<HaveParent<HaveBoxCollision<Box<HavePosition<IGround>>>>> {
public:
    using Base = HaveBoxBound<HaveParent<HaveBoxCollision<Box<HavePosition<IGround>>>>>;

    // Registers with the current game; held to ±2000.
    BasicGround();

    void onDestroy(DestroyMessage* message) override;
    // Box::draw under the piece's emission colour.
    void draw() override;

    const vesk::vector4& getEmission() const { return emission_; }
    void setEmission(const vesk::vector4& rgba) { emission_ = rgba; }

private:
    vesk::vector4 emission_{0.0f, 0.0f, 0.0f, 1.0f};
};

class Ground : public BasicGround {
public:
    Ground();
};

using ChildGround = BasicGround;

} // namespace trenzel
