#pragma once
// Stage 2's journey, about 2 minutes 40 at 60 frames a second. The field that stood still in the
// first scene lurches into motion: the world moves in surges (overlapping scrollers, so each
// surge eases in and out) and stands still between them. Terrain comes with the surges: slabs
// land on the floor and under the ceiling and run past with the world, falling blocks on
// scrolled frames slant across the screen, and the nests and gates (Action1, Action2) ride in
// with it and open once the world has stopped. Each still stretch brings one threat on its own
// before the next combines it with what came before:
//   1. the first lurch: a slanting block rain and the first slabs, nothing shooting;
//   2. still: rush fighters from the left, then the right, then both, in columns and Vs;
//   3. a surge through a passage of slabs brings two nests; still: homing mines, a few at a
//      time, then with fighters;
//   4. still: gravity mines drop in a row while blocks fall, so the wells pull the blocks about;
//      stones land on the floor; a turtle glides in and holds until the next surge carries it off;
//   5. the fast surge: a corridor of long slabs, large blocks streaming past, rush trios from the
//      right, burst mines; then two gates fan fighters out while the world waits;
//   6. still, with a lurch backwards and a sway: missile shells, burst and gravity mines,
//      fighters and the heavy fighters' missile runs together;
//   7. the last surge, a block rain, one wall of fighters, two lanes of turning fighters as in
//      the boss's corridor, and a rest before the warning.
// Everything comes in readable groups with a pause after each; every group leaves a way out on
// "normal". The script follows the scroll: what belongs to the terrain is placed when the
// advance reaches a distance; the scroll's own timing and the still stretches' waves are frames.

#include <vector>

#include "content/Actor.h"
#include "content/HaveTravel.h"
#include "content/stage2/Scene.h"

namespace trenzel {
class ScrolledLayer;
} // namespace trenzel

namespace trenzel::stage2 {

class Scene2 : public HaveTravel<Scene> {
public:
    static constexpr int lastFrame = 9720;

    // A mine nest riding with the terrain: once it is within reach of the field (on the screen or
    // just beyond its right edge) it releases a mine of its kind every `period` frames, `count`
    // in all; it ends when spent or carried off to the left.
    class Action1 : public ScrolledActor {
    public:
        enum Kind { MINE, MINI, GRAVITY, BURST, MINI_BURST };
        Action1(float x, float y, Kind kind, int count, int period);
        int getReleased() const { return released_; }

    protected:
        void act(int frame) override;

    private:
        Kind kind_;
        int count_;
        int period_;
        int released_ = 0;
        int wait_ = 0;
    };

    // A fighter gate riding with the terrain: once within reach it fans `fan` rush fighters out
    // towards the left every `period` frames, `volleys` times; ends when spent or carried off.
    class Action2 : public ScrolledActor {
    public:
        Action2(float x, float y, int fan, int volleys, int period);
        int getVolleys() const { return fired_; }

    protected:
        void act(int frame) override;

    private:
        int fan_;
        int volleys_;
        int period_;
        int fired_ = 0;
        int wait_ = 0;
    };

    explicit Scene2(StageBase& stage) : HaveTravel(stage) {}

protected:
    void script(int frame) override;

private:
    // Remembers a nest or gate, to end it with the scene should it still be there.
    void keep(Actor* actor);
    // The world moves on by dx (and dy) over n frames.
    void scroll(float dx, float dy, int frames);
    // Blocks on a frame of their own that travels with the world.
    void slantingPair(float x, float y, bool large);
    // Rush fighters: a column of n centred on y, 100 apart; a V of five with its tip at y.
    void column(float x, float y, int n, const vesk::vector4& direction, float distance);
    void vee(float x, float y, const vesk::vector4& direction, float distance);

    std::vector<unsigned> actors_;
};

} // namespace trenzel::stage2
