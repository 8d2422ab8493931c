#pragma once
// Stage 4's hatch fighters. Fighter_Turns1 flies one path for all: 150 up out of its hatch, a
// quarter turn towards the ship, and a run along the hall in a lane 150 off the wall it came
// from, off to the left. Mirrored in y it comes down out of a ceiling hatch;
// mirrored in x it bends to the right.
//
// Hatch_GenFighterT1 lets `count` of them out of a large hatch, `spacing` frames apart, once
// every period + 1 frames after its delay: it opens 50 frames before the first and closes 61
// frames after the last (60 frames into the next cycle). They leave from the middle of its door and hang where the hatch hangs (so they ride with its terrain),
// in its group; a hatch facing down sends them down. With a number of cycles it stops after
// that many groups (it would otherwise go on as it passes under the ship).

#include "content/FighterPath.h"
#include "content/LargeHatch.h"

namespace trenzel::stage4 {

class Fighter_Turns1 : public Fighter_Path {
public:
    static constexpr float defaultSpeed = 3.0f;
    static const FighterPath& path();
    Fighter_Turns1(float speed, bool mirrorX, bool mirrorY) : Fighter_Path(path(), speed, mirrorX, mirrorY) {}
};

class Hatch_GenFighterT1 : public TControler<LargeHatch> {
public:
    // 60 apart on the path at speed 3: more than a fighter is long.
    static constexpr int spacing = 20;
    static constexpr int openBefore = 50;
    static constexpr int closeAfter = 61;
    // Fighters leave from this far along the hatch's facing.
    static constexpr float doorOut = 50.0f;

    Hatch_GenFighterT1(int period, int delay, int count = 3, int cycles = 0, bool mirrorX = false);
    void onUpdate(UpdateMessage* message) override;
    int getReleased() const { return released_; }

private:
    void release(LargeHatch* h);

    int period_;
    int delay_;
    int count_;
    int cycles_;
    bool mirrorX_;
    int counter_ = 0;
    int released_ = 0;
    int lastRelease_ = 0;
};

} // namespace trenzel::stage4
