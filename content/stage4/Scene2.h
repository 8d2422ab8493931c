#pragma once
// Stage 4's second scene, 3600 frames (1800 of advance at −0.5): the lifts reshape the hall.
//   1. (100–500) Act1: a block rises out of the floor and then slides towards the ship faster
//      than the world, spinning the gear on its front; a block sinks from the ceiling behind it.
//      The hall narrows first below, then above; fighters come in high.
//   2. (600–900) Hatches on the floor and the ceiling let out trios of Fighter_Turns1 fighters,
//      which rise (or sink) out of them and run along the hall in two lanes.
//   3. (900–1250) A large carrier glides in low, its hatches letting missile shells out, and
//      rides off with the hall: pass it above or below, or break its hatches and then its body.
//   4. (1250–1800) Act2: two presses, one from the floor and one from the ceiling, close the
//      hall by turns into a dog-leg; each turns a gear as it moves; a bolt hatch on the floor
//      press fires straight along the low lane. The floor and ceiling have ended (1000): the
//      presses stand alone in the open hall.

#include "content/stage4/Scene.h"

namespace trenzel::stage4 {

class Scene2 : public LeftScrollScene {
public:
    static constexpr int lastFrame = 3600;
    static constexpr float terrainEnd = 1000.0f;
    static constexpr float carrierY = -20.0f;

    // The rising and sliding block (VHElevator) with a small gear on its front that turns with
    // the block's travel (Linkage1), and the sinking block (VElevator) behind it with its gear
    // (Linkage2). Each moves once the scroll has brought it to x = moveAt.
    class Act1 : public Machine {
    public:
        static constexpr float moveAt = 330.0f;
        static constexpr float rise = 160.0f;
        static constexpr float slide = -150.0f;
        static constexpr float sink = -150.0f;
        Act1(float x, float y);

    protected:
        void build() override;
    };

    // The dog-leg: a floor press rising by `press` and, 260 further on, a ceiling press sinking
    // by as much, each when it reaches x = moveAt; each turns a gear (Linkage2); the floor press
    // carries a bolt hatch facing the ship that opens once the press is up.
    class Act2 : public Machine {
    public:
        static constexpr float moveAt = 350.0f;
        static constexpr float press = 170.0f;
        static constexpr int pressFrames = 200;
        static constexpr float gap = 260.0f;
        Act2(float x, float y);

    protected:
        void build() override;
    };

    explicit Scene2(StageBase& stage) : LeftScrollScene(stage) {}

protected:
    void script(int frame) override;

private:
    void trio(float y);
};

} // namespace trenzel::stage4
