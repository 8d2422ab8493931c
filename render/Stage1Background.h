#pragma once
// Stage 1's background: 150 thin slabs spread over a band 2400 wide that slide left under a
// camera looking down at them from the upper left, in black fog. No shader passes: the slabs,
// the fade overlay, then a depth clear so the play field draws over everything.
//
// THE LAYOUT DRAWS FROM THE GAME'S GENERATOR: exactly two draws per slab, 300 in all, made in
// the constructor. Every machine of a game and every replay makes the same draws only if this
// count and order never change. Drawing uses no generator at all.

#include <vector>

#include "render/BoxBackground.h"
#include "vesk/Object.h"
#include "world/Box.h"
#include "world/Dummy.h"
#include "world/HavePosition.h"
#include "vesk/RefCounter.h"

namespace trenzel::stage1 {

class Background : public BoxBackground {
public:
    static constexpr int slabCount = 150;
    static constexpr float slabSpacing = 16;
    // A slab leaving the band on the left comes back on the right: x stays in [−1200, 1200).
    static constexpr float bandLeft = -1200;
    static constexpr float bandWidth = 2400;
    static constexpr float slabSpeed = 5;
    static constexpr float fogEnd = 1500;

    // One slab, half extents (150, 5, 50).
    class Block : public Box<HavePosition<Dummy<RefCounter>>> {
    public:
        explicit Block(const vesk::vector4& position);
        // x −= 5, wrapping from the band's left end to its right.
        void onUpdate(UpdateMessage* message) override;
    };

    // Lays out the slabs with 300 draws of the game's generator; registers with the game.
    Background();
    ~Background() override;

    // The fade, then every slab moves.
    void onUpdate(UpdateMessage* message) override;
    // The slabs through the background's own camera in fog, the fade overlay, the depth clear.
    void draw() override;

    const std::vector<vesk::Ref<Block>>& getBlocks() const { return blocks_; }

private:
    std::vector<vesk::Ref<Block>> blocks_;
};

} // namespace trenzel::stage1
