#pragma once

#include "content/stage3/Scene.h"

namespace trenzel::stage3 {

// 2450 frames in two overlapping parts. First (frames 30 to 690): blocks fall past, fighters
// stream in from the right in two lanes, and eggs come from the right and then the left. Second
// (frames 690 to 2390): eggs come in one at a time from a point that moves 37° round the field
// each time, two heavy fighters lay mines from opposite sides, and the whole field turns a
// quarter turn, easing in and out, between t = 301 and 1700.
class Scene1 : public Scene {
public:
    static constexpr int lastFrame = 2450;
    static constexpr int firstStart = 30;
    static constexpr int firstLength = 660;
    static constexpr int secondStart = 690;
    static constexpr int secondLength = 1700;
    static constexpr int turnFrom = 300;

    explicit Scene1(StageBase& stage);
    // The layer's angle at t of the second part.
    static float turnAt(int t);

protected:
    void step(int frame) override;

private:
    void first(int t);
    void second(int t);
    // A tracked heavy fighter, forgotten once dead.
    bool slotEmpty(unsigned& id);

    unsigned heavy_[2] = {0, 0};
};

} // namespace trenzel::stage3
