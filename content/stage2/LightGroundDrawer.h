#pragma once
// Stage 2's lit ground: the stage's terrain pieces are not drawn by the draw pass but by one
// drawer per game (draw priority 1.1), which draws every registered piece that is not killed and,
// with shaders on and the simple background off, runs the background's glow passes over them.
// A registered piece answers −1 as its draw priority.

#include "content/Ground.h"
#include "vesk/vector4.h"
#include "world/BatchDrawer.h"

namespace trenzel::stage2 {

// Objects that light the ground give the drawer their light's direction.
class ILightDirection {
public:
    virtual ~ILightDirection() = default;
    virtual vesk::vector4 getLightDirection() = 0;
};

class LightGroundDrawer : public BatchDrawer<BasicGround> {
public:
    // The current game's drawer, made (and registered) on first use.
    static LightGroundDrawer& get();
    ~LightGroundDrawer() override;

    float getDrawPriority() override { return 1.1f; }
    void draw() override;

private:
    LightGroundDrawer() = default;
};

// Registers the piece with the current game's drawer.
void addLitGround(BasicGround* ground);

} // namespace trenzel::stage2
