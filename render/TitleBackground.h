#pragma once
// The title screen's background: a column and a bowl of tall boxes that bob slowly while the
// camera circles them, in fog; with shaders, the boxes carry glowing line patterns that leave
// trails. A game object of the same shape as the stage backgrounds, but it belongs to no game:
// the title screen owns it, updates it and draws it.
//
// Its layout, its bobbing and its line patterns use the visual and line generators only: it
// never draws from a game's generator.

#include <array>
#include <vector>

#include "render/GlowTrails.h"
#include "render/LineWalks.h"
#include "vesk/Camera.h"
#include "vesk/Fog.h"
#include "vesk/Light.h"
#include "vesk/Object.h"
#include "world/Box.h"
#include "world/Dummy.h"
#include "world/HavePosition.h"
#include "world/Kinds.h"
#include "vesk/RefCounter.h"

namespace trenzel::title {

class Background : public HavePosition<IEffect> {
public:
    static constexpr int columnBlocks = 50;
    static constexpr int bowlBlocks = 150;
    static constexpr int lineTextureCount = 4;
    static constexpr int lineTextureWidth = 64;
    static constexpr int lineTextureHeight = 128;
    // Degrees per frame of the camera's circle about the vertical axis.
    static constexpr float orbitSpeed = 0.05f;
    static constexpr float fogEnd = 2500;

    // A texture painted once with line walks (opaque black on transparent black), mostly along
    // x, that the shader lights up.
    class LineTexture : public PaintedLineTexture {
    public:
        LineTexture();
    };

    // One box (half extents 50, 100, 50) bobbing about the height it had at its first update.
    class Block : public Box<HavePosition<Dummy<RefCounter>>> {
    public:
        // Phase in degrees, amplitude, phase speed in degrees per frame; the line texture is
        // block index mod 4.
        Block(const vesk::vector4& position, float phase, float amplitude, float speed, int lineTexture);

        void onUpdate(UpdateMessage* message) override;
        // A plain lit box; a line texture is bound by the caller when there is one.
        void draw() override;

        int getLineTexture() const { return lineTexture_; }
        float getPhase() const { return phase_; }
        float getAmplitude() const { return amplitude_; }
        float getSpeed() const { return speed_; }
        // The height it bobs about; valid after the first update.
        float getBaseHeight() const { return baseHeight_; }

    private:
        float phase_;
        float amplitude_;
        float speed_;
        float baseHeight_ = 0;
        bool based_ = false;
        int lineTexture_;
    };

    // Lays the blocks out; the GL objects come with the first draw that needs them.
    Background();
    ~Background() override;

    // One frame: the camera moves on its circle and every block bobs.
    void onUpdate(UpdateMessage* message) override;
    // The scene pass, then, with "shader" on and "simplebg" off, the trails and the glow.
    void draw() override;
    float getDrawPriority() override { return 0; }

    int getFrame() const { return frame_; }
    const vesk::PerspectiveCamera& getCamera() const { return camera_; }
    const std::vector<vesk::Ref<Block>>& getBlocks() const { return blocks_; }
    // Whether the last draw went through the frame buffer passes, and how many it made so far.
    bool drewShaderPath() const { return drewShaderPath_; }
    int getShaderFrames() const { return glow_.getFrames(); }

private:
    void drawScenePass();
    void drawBlocks(bool textured);
    void drawShaderPath();

    vesk::PerspectiveCamera camera_;
    vesk::Fog fog_;
    vesk::Light light_;
    std::vector<vesk::Ref<Block>> blocks_;
    int frame_ = 0;

    bool drewShaderPath_ = false;
    GlowTrails glow_;
    std::array<vesk::Ref<LineTexture>, lineTextureCount> lineTextures_;
};

} // namespace trenzel::title
