#pragma once
// Stage 2's lit ground: the stage's terrain pieces are not drawn by the draw pass but by one
// drawer per game (draw priority 1.1), which draws every registered piece that is not killed and,
// with shaders on and the simple background off, runs the background's glow passes over them:
// the pieces' line patterns light up in pulses and leave trails.
// A registered piece answers −1 as its draw priority.
//
// The light that falls on the pieces comes from the registered light sources (objects that
// implement ILightDirection): the sum of their directions while any lives, else a light from
// above the field and in front of it.

#include <array>
#include <vector>

#include "content/Ground.h"
#include "render/GlowTrails.h"
#include "render/Stage2Background.h"
#include "vesk/vector4.h"
#include "world/BatchDrawer.h"

namespace trenzel::stage2 {

// Objects that light the ground give the drawer their light's direction: the direction towards
// the light, in world coordinates (w = 0).
class ILightDirection {
public:
    virtual ~ILightDirection() = default;
    virtual vesk::vector4 getLightDirection() = 0;
};

class LightGroundDrawer : public BatchDrawer<BasicGround> {
public:
    static constexpr int lineTextureCount = 4;
    // Towards the light when no source lives: from above, in front of the field, a little left.
    static constexpr vesk::vector4 defaultLight{-0.2f, 0.6f, 0.77459667f, 0.0f};

    // The current game's drawer, made (and registered) on first use.
    static LightGroundDrawer& get();
    ~LightGroundDrawer() override;

    // A game object that implements ILightDirection; it counts while it is not killed.
    void addLight(GameObject* source);
    // The normalised sum of the live sources' directions, or defaultLight.
    vesk::vector4 getLightDirection();

    void onUpdate(UpdateMessage* message) override;
    float getDrawPriority() override { return 1.1f; }
    void draw() override;

    // The drawer's frames, the pulses' clock.
    int getFrame() const { return frame_; }
    // Whether the last draw ran the glow passes, and how many times they ran.
    bool drewShaderPath() const { return drewShaderPath_; }
    int getShaderFrames() const { return glow_.getFrames(); }

private:
    LightGroundDrawer();

    std::vector<GameObject*> lights_;
    int frame_ = 0;
    bool drewShaderPath_ = false;
    GlowTrails glow_;
    std::array<vesk::Ref<LineTexture>, lineTextureCount> lineTextures_;
};

// Registers the piece with the current game's drawer.
void addLitGround(BasicGround* ground);

} // namespace trenzel::stage2
