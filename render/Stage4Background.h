#pragma once
// Stage 4's background: a machine hall of 320 flat boxes in four groups, two tall stacks side by
// side and two long bands across them, that slide past at twice the world's scroll and come
// round a field 4000 wide and 3000 high, seen straight on from 1000 in front of the game
// camera's target through black fog. Every box sits at its own fixed random tilt. With shaders
// the boxes carry line textures that the stage's programme lights, and the lit lines trail and
// glow.
//
// The layout and the tilts use the visual generator, the textures the line generator: building
// or running this background never draws from the game's generator, so it changes nothing in a
// game.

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

namespace trenzel::stage4 {

class Background : public BoxBackground {
public:
    // The two stacks, then the two bands.
    static constexpr int stackBoxes = 90;
    static constexpr int bandBoxes = 70;
    static constexpr int boxCount = 2 * stackBoxes + 2 * bandBoxes;
    // Boxes come round from x < −2000 and y < −1500.
    static constexpr float halfWidth = 2000;
    static constexpr float halfHeight = 1500;
    // The boxes move by this many times the world's scroll.
    static constexpr float scrollFactor = 2;
    static constexpr float fogEnd = 2000;
    static constexpr float cameraDistance = 1000;
    static constexpr int lineTextureCount = 4;

    // 128 × 64, painted once with walks that mostly keep along x, turning down about one turn in
    // three.
    class LineTexture : public PaintedLineTexture {
    public:
        static constexpr int width = 128;
        static constexpr int height = 64;
        static const LineWalkRule rule;
        LineTexture();
    };

    // One box, half extents (100, 50, 50), tilted once by three angles about x, y and z.
    class Block : public Box<HavePosition<Dummy<RefCounter>>> {
    public:
        Block(const vesk::vector4& position, const vesk::vector4& tilt, int lineTexture);
        // By twice the scroll, then round the field.
        void advance(const vesk::vector4& scroll);
        void updateMatrix(vesk::matrix44& m) override;
        const vesk::vector4& getTilt() const { return tilt_; }
        int getLineTexture() const { return lineTexture_; }

    private:
        vesk::vector4 tilt_;
        int lineTexture_;
    };

    // Lays out the boxes; registers with the game. GL objects come with the first draw that
    // needs them.
    Background();
    ~Background() override;

    // The fade, then every box moves.
    void onUpdate(UpdateMessage* message) override;
    // A cleared screen, the boxes far first in fog; with "shader" on and "simplebg" off the
    // trails and glow; the fade overlay; the depth clear.
    void draw() override;

    // In the order laid out; drawing sorts a list of its own.
    const std::vector<vesk::Ref<Block>>& getBlocks() const { return blocks_; }
    // The boxes as the last draw sent them, farthest from the camera first.
    const std::vector<Block*>& getDrawOrder() const { return drawOrder_; }
    int getFrame() const { return frame_; }
    bool drewShaderPath() const { return drewShaderPath_; }
    int getShaderFrames() const { return glow_.getFrames(); }

private:
    void sortByDistance();
    void drawShaderPath();

    std::vector<vesk::Ref<Block>> blocks_;
    std::vector<Block*> drawOrder_;
    std::array<vesk::Ref<LineTexture>, lineTextureCount> lineTextures_;
    int frame_ = 0;
    bool drewShaderPath_ = false;
    GlowTrails glow_;
    std::vector<float> quads_;
};

} // namespace trenzel::stage4
