#pragma once
// Stage 2's background: 100 cubes that drift along x or y, each at its own speed, carried along
// by the world's scroll and wrapping round a band 2400 wide and 2000 high, seen from above and
// to the right through black fog. Drawn like stage 1's: the cubes, the fade overlay, a depth
// clear. The glowing passes of stage 2 belong to its lit ground (LightGroundDrawer), not here.
//
// THE LAYOUT DRAWS FROM THE GAME'S GENERATOR: exactly five draws per cube, 500 in all, made in
// the constructor. Every machine of a game and every replay makes the same draws only if this
// count and order never change. Drawing uses no generator at all.

#include <vector>

#include "render/BoxBackground.h"
#include "render/LineWalks.h"
#include "vesk/Object.h"
#include "vesk/RefCounter.h"
#include "world/Box.h"
#include "world/Dummy.h"
#include "world/HavePosition.h"

namespace trenzel::stage2 {

// A 128 × 128 texture painted once with the line walks (mostly along x, turning down and back
// at even odds) that the lit ground's shader lights up.
class LineTexture : public PaintedLineTexture {
public:
    static constexpr int width = 128;
    static constexpr int height = 128;
    LineTexture();
};

class Background : public BoxBackground {
public:
    static constexpr int cubeCount = 100;
    static constexpr int drawsPerCube = 5;
    // The band the cubes wrap round: x in [−1200, 1200], y in [−1000, 1000].
    static constexpr float halfWidth = 1200;
    static constexpr float halfHeight = 1000;
    static constexpr float fogEnd = 1500;

    // One cube, half extents (50, 50, 50), moving along one axis.
    class Block : public Box<HavePosition<Dummy<RefCounter>>> {
    public:
        Block(const vesk::vector4& position, const vesk::vector4& velocity);
        // By its velocity plus the scroll, then round the band.
        void advance(const vesk::vector4& scroll);
        const vesk::vector4& getVelocity() const { return velocity_; }

    private:
        vesk::vector4 velocity_;
    };

    // Lays out the cubes with 500 draws of the game's generator; registers with the game.
    Background();
    ~Background() override;

    // The fade, then every cube moves.
    void onUpdate(UpdateMessage* message) override;
    // The cubes through the background's own camera in fog, the fade overlay, the depth clear.
    void draw() override;

    const std::vector<vesk::Ref<Block>>& getBlocks() const { return blocks_; }

private:
    std::vector<vesk::Ref<Block>> blocks_;
};

} // namespace trenzel::stage2
