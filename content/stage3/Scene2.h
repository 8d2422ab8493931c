#pragma once
// Stage 3's second scene, 4900 frames, scrolling upwards (0, 0.4, 0): the ship dives through a
// shaft while the field swings. The layer tilts to 30° and later over to −30°, so blocks fall
// and fighters fly slanted across the shaft, and settles back level before the scene ends.
//   1. (0–900) Blocks alone: a steady fall of medium blocks with two large ones, and three
//      blocks that fall plumb and can be thrown by the blast.
//   2. (900–1800, tilting to 30°) Fighters alone: columns rising from below on either side, a V
//      dropping from above in the middle, then both columns together; blocks keep falling, and
//      a pillar drops through the path of each column, for the blast to throw into it.
//   3. (1800–2600) Hatches alone: two large hatches ride up the walls of the shaft on pieces of
//      wall and send rush fighters out across it until locked on and broken.
//   4. (2600–3000, swinging to −30°) Rest: a few blocks while the field swings over.
//   5. (3000–4300) Combined: eggs from the sides, burst mines falling from above with fighter
//      lines, a heavy fighter crossing from below; each wave waits for the last to clear.
//   6. (4300–4900, levelling) Quiet.
// Everything falls or flies along the layer, so each wave keeps a lane free on "normal".

#include "content/stage3/Scene.h"

namespace trenzel::stage3 {

class Scene2 : public Scene {
public:
    static constexpr int lastFrame = 4900;
    static const vesk::vector4 scroll;
    static const Turn turns[3];

    explicit Scene2(StageBase& stage);

protected:
    void step(int frame) override;

private:
    // n fighters in a column at x, entering from below (rising) or above (falling).
    void column(float x, int n, bool fromBelowSide);
    void vee(float x, bool fromAboveSide);
};

} // namespace trenzel::stage3
