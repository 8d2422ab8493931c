#pragma once
// Stage 3's background: a shaft of cubes around the vertical axis that keep rising (the inner
// ones faster the farther out they stand, a thin ring faster still) past an outer wall that
// does not, while the camera circles the shaft very slowly. With shaders, every cube carries one
// of five textures of live line walks, and the lit lines leave trails that glow.
//
// The layout and the walks use the visual and line generators only: building or running this
// background never draws from the game's generator, so it changes nothing in a game.

#include <array>
#include <vector>

#include "render/BoxBackground.h"
#include "render/GlowTrails.h"
#include "render/LineWalks.h"
#include "vesk/Object.h"
#include "vesk/RefCounter.h"
#include "world/Box.h"
#include "world/Dummy.h"
#include "world/HavePosition.h"

namespace vesk {
class FrameBufferObject;
} // namespace vesk

namespace trenzel::stage3 {

class Background : public BoxBackground {
public:
    static constexpr int innerCubes = 100;
    static constexpr int ringCubes = 15;
    static constexpr int wallCubes = 50;
    static constexpr int cubeCount = innerCubes + ringCubes + wallCubes;
    static constexpr float ringRise = 2.5f;
    // Cubes come round from above 1000 to −1000.
    static constexpr float halfHeight = 1000;
    static constexpr float fogEnd = 1500;
    static constexpr float cameraDistance = 1000;
    // Degrees a frame the camera's turn about the vertical axis grows by.
    static constexpr float turnSpeed = 0.01f;
    static constexpr int lineTextureCount = 5;

    // 128 × 128, repainted every frame from five live walks of step 1.5 on opaque black. Each
    // walk starts after its own delay of 0 to 99 frames. The walks run without GL; the buffer
    // is made on the first paint.
    class LineTexture : public RefCounter {
    public:
        static constexpr int size = 128;
        static constexpr int walkCount = 5;
        static constexpr float walkStep = 1.5f;
        static constexpr int walkPoints = 100;

        LineTexture();
        ~LineTexture() override;
        LineTexture(const LineTexture&) = delete;
        LineTexture& operator=(const LineTexture&) = delete;

        // One frame of the walks whose delay has run out.
        void update();
        // Clears the buffer to opaque black and draws the walks into it.
        void paint();
        void bind();
        void unbind();

        const std::array<vesk::Ref<Lines>, walkCount>& getWalks() const { return walks_; }
        int getDelay(int walk) const { return delays_[static_cast<std::size_t>(walk)]; }
        int getFrame() const { return frame_; }

    private:
        std::array<vesk::Ref<Lines>, walkCount> walks_;
        std::array<int, walkCount> delays_{};
        int frame_ = 0;
        vesk::Ref<vesk::FrameBufferObject> buffer_;
    };

    // One cube, half extents (50, 50, 50), rising at its own speed.
    class Block : public Box<HavePosition<Dummy<RefCounter>>> {
    public:
        Block(const vesk::vector4& position, float rise, int lineTexture);
        // Up by its rise plus the scroll's y, then round the shaft's height.
        void advance(float scrollY);
        float getRise() const { return rise_; }
        int getLineTexture() const { return lineTexture_; }

    private:
        float rise_;
        int lineTexture_;
    };

    // Lays out the cubes and the walks; registers with the game.
    Background();
    ~Background() override;

    // The fade, the camera's turn, the cubes and the walks.
    void onUpdate(UpdateMessage* message) override;
    // The cubes in fog through the background's camera; with "shader" on and "simplebg" off the
    // trails and glow; the fade overlay; the depth clear.
    void draw() override;

    const std::vector<vesk::Ref<Block>>& getBlocks() const { return blocks_; }
    const std::array<vesk::Ref<LineTexture>, lineTextureCount>& getLineTextures() const { return lineTextures_; }
    int getFrame() const { return frame_; }
    float getTurn() const { return turn_; }
    bool drewShaderPath() const { return drewShaderPath_; }
    int getShaderFrames() const { return glow_.getFrames(); }

private:
    void drawShaderPath();

    std::vector<vesk::Ref<Block>> blocks_;
    std::array<vesk::Ref<LineTexture>, lineTextureCount> lineTextures_;
    int frame_ = 0;
    float turn_ = 0;
    bool drewShaderPath_ = false;
    GlowTrails glow_;
    std::vector<float> quads_;
};

} // namespace trenzel::stage3
