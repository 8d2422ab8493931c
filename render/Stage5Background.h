#pragma once
// The last boss's hall: the title's column and bowl of tall boxes, each at its own fixed turn,
// seen from 500 above and 1200 behind the game camera's target on a circle that turns 0.05° a
// frame, out of a black fog that opens towards 2500. With shaders the boxes carry the title's
// lit line walks, which trail and glow.
//
// The boss drives two parameters from its core's life. The agitation (1 at full life, 2 when
// the core is empty) sets the pace, agitation², at which the boxes bob and the bands of light
// climb their walls; the brightness (2.2 at full life, 1 when empty) scales the lines' colour,
// the title's (1, 1, 2, 1) at brightness 1, and the light on the boxes' faces, so the hall
// darkens as the core empties. A boss scene may also push a box with a velocity of its own and
// make it glow with an emission colour.
//
// Made by the boss scene, so stage 5 has no background before it. The layout, the turns and the
// bobbing use the visual generator, the textures the line generator: building, running or
// drawing this background never draws from the game's generator, so it changes nothing in a
// game.

#include <array>
#include <cstddef>
#include <vector>

#include "render/BoxBackground.h"
#include "render/GlowTrails.h"
#include "render/LineWalks.h"
#include "vesk/Material.h"
#include "vesk/Object.h"
#include "vesk/RefCounter.h"
#include "vesk/vector4.h"
#include "world/Box.h"
#include "world/Dummy.h"
#include "world/HavePosition.h"
#include "world/HaveVelocity.h"

namespace trenzel::stage5 {

class Background : public BoxBackground {
public:
    static constexpr int columnBlocks = 50;
    static constexpr int bowlBlocks = 150;
    static constexpr int blockCount = columnBlocks + bowlBlocks;
    static constexpr int lineTextureCount = 4;
    // Degrees per frame of the camera's turn about the vertical axis through the target.
    static constexpr float orbitSpeed = 0.05f;
    // The fog's end when the hall is made, and where it opens to: each frame by this share of
    // what is left.
    static constexpr float fogStart = 900;
    static constexpr float fogOpen = 2500;
    static constexpr float fogGrowth = 0.004f;
    // The core's life drives these between full life and none.
    static constexpr float calmAgitation = 1;
    static constexpr float fullBrightness = 2.2f;
    // The scene programme's "basecolor" at brightness 1.
    static const vesk::vector4 baseColor;
    // At full life the faces take this share of the material's light, so that the grey blocks
    // and parts of the fight stand out in front of the hall; with shaders less, since the lit
    // lines, their trails and glow light it, and faces at full light wash it pale.
    static constexpr float plainFaceLight = 0.65f;
    static constexpr float shadedFaceLight = 0.5f;

    // 64 × 128, painted once with walks that keep along x about one turn in three, else turn
    // down, as the title's.
    class LineTexture : public PaintedLineTexture {
    public:
        static constexpr int width = 64;
        static constexpr int height = 128;
        static const LineWalkRule rule;
        LineTexture();
    };

    // One box, half extents (50, 100, 50), turned once about the vertical axis. It bobs about
    // where it was made and moves by a velocity of its own (none unless a scene gives one).
    class Block : public HaveVelocity<Box<HavePosition<Dummy<RefCounter>>>> {
    public:
        // Phase in degrees, amplitude, phase speed in degrees per frame.
        Block(const vesk::vector4& position, float turn, float phase, float amplitude, float speed, int lineTexture);

        // One frame at this pace: the phase runs speed × pace on, y follows the sine's change by
        // the amplitude, then the box moves by its velocity.
        void advance(float pace);
        void updateMatrix(vesk::matrix44& m) override;

        // Drawn with this emission while any of red, green and blue is positive.
        void setEmission(const vesk::vector4& colour) { emission_ = colour; }
        const vesk::vector4& getEmission() const { return emission_; }
        bool isEmitting() const { return emission_.x > 0 || emission_.y > 0 || emission_.z > 0; }

        float getTurn() const { return turn_; }
        float getPhase() const { return phase_; }
        float getAmplitude() const { return amplitude_; }
        float getSpeed() const { return speed_; }
        int getLineTexture() const { return lineTexture_; }

    private:
        float turn_;
        float phase_;
        float amplitude_;
        float speed_;
        int lineTexture_;
        vesk::vector4 emission_{0, 0, 0, 0};
    };

    // Lays out the boxes; registers with the game. GL objects come with the first draw that
    // needs them.
    Background();
    ~Background() override;

    // The fade, the fog, the camera's turn and every box's motion.
    void onUpdate(UpdateMessage* message) override;
    // A cleared screen, the boxes far first in fog; with "shader" on and "simplebg" off the lit
    // lines, their trails and glow; the fade overlay; the depth clear.
    void draw() override;

    void setAgitation(float value) { agitation_ = value; }
    float getAgitation() const { return agitation_; }
    void setBrightness(float value) { brightness_ = value; }
    float getBrightness() const { return brightness_; }
    // What they change: the pace of the bobbing and of "freq", "basecolor", and the share of
    // the material's light on the faces.
    float getPace() const { return agitation_ * agitation_; }
    vesk::vector4 getBaseColor() const;
    float getFaceLight(bool shaders) const;
    // The scene programme's "freq": the paces of all frames so far added up, so that a change of
    // agitation speeds the light up without a jump.
    float getShaderClock() const { return clock_; }

    // For a boss scene: box i (in the order laid out) moves by this velocity each frame, or
    // glows with this emission. An index past the last box changes nothing.
    void setBlockVelocity(std::size_t index, const vesk::vector4& velocity);
    void setBlockEmission(std::size_t index, const vesk::vector4& colour);

    // In the order laid out; drawing sorts a list of its own.
    const std::vector<vesk::Ref<Block>>& getBlocks() const { return blocks_; }
    // The boxes as the last draw sent them, farthest from the camera first.
    const std::vector<Block*>& getDrawOrder() const { return drawOrder_; }
    int getFrame() const { return frame_; }
    // Degrees the camera has turned.
    float getOrbitAngle() const { return orbit_; }
    const vesk::Material& getMaterial() const { return material_; }
    bool drewShaderPath() const { return drewShaderPath_; }
    int getShaderFrames() const { return glow_.getFrames(); }

private:
    void sortByDistance();
    void drawScenePass(float dim);
    void drawShaderPath();

    std::vector<vesk::Ref<Block>> blocks_;
    std::vector<Block*> drawOrder_;
    std::array<vesk::Ref<LineTexture>, lineTextureCount> lineTextures_;
    vesk::Material material_;
    int frame_ = 0;
    float orbit_ = 0;
    float clock_ = 0;
    float agitation_ = calmAgitation;
    float brightness_ = fullBrightness;
    bool drewShaderPath_ = false;
    GlowTrails glow_;
    std::vector<float> quads_;
};

} // namespace trenzel::stage5
