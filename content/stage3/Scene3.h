#pragma once
// Stage 3's horizontal stretch, 4000 frames: the world turns to scroll from right to left
// (−0.6, 0, 0) and the field stays level. After the vertical first half it is a change of
// pace: threats come from the right as in the stages before, but they weave.
//   1. (0–700) Serpentine fighters alone: a pair of Fighter_Turns1 fighters, then trios, from
//      above and from below, so the ship learns the two U-turns of their path.
//   2. (700–1400) Heavy fighters alone, one at a time: each glides in, fires its side missiles
//      straight ahead, turns (Turns1 up, Turns2 down, Turns3 back), fires from its arms, leaves.
//      Blocks drift past in the lulls.
//   3. (1400–2300) Hatches riding with the terrain (floor and ceiling slabs pass with the
//      scroll): a large hatch on the floor and one under the ceiling, on bluish mounts, release serpentine fighters (Hatch_GenFighterT1) until broken, and rush fighters
//      (Hatch_GenRushFighter) later; two small hatches behind them rush bolts at the ship once
//      they are on the screen. Locking on to a hatch ends its stream.
//   4. (2300–2600) Rest: a few blocks.
//   5. (2600–3700) Everything together, in readable pairs: a dog-leg heavy fighter (Turns4) with
//      serpentines, then hatches with a heavy fighter, then a last block rain.
//   6. (3700–4000) Quiet until the vertical scroll returns.
// Every missile flies straight along its launcher's heading and every path leaves a lane open.

#include "content/FighterPath.h"
#include "content/HeavyFighter.h"
#include "content/LargeHatch.h"
#include "content/stage3/Scene.h"

namespace trenzel {
class Missile;
} // namespace trenzel

namespace trenzel::stage3 {

class Scene3 : public Scene {
public:
    static constexpr int lastFrame = 4000;
    static const vesk::vector4 scroll;

    // In from the right, a U-turn down short of the left, back to the right, a second U-turn
    // down and off to the left: it sweeps 320 of height in two lanes. Mirrored in x it comes from
    // the left; in y its turns go up.
    class Fighter_Turns1 : public Fighter_Path {
    public:
        static const FighterPath& path();
        Fighter_Turns1(float speed, bool mirrorX, bool mirrorY) : Fighter_Path(path(), speed, mirrorX, mirrorY) {}
    };

    // A heavy fighter that glides in (300 along its heading over 150 frames), fires its side
    // missiles ahead, then makes its turns one by one (each eased over 90 frames while it creeps
    // on at 0.6), firing its arm missiles after each; then it speeds away (0.03 a frame, killed
    // after 240 frames).
    class HeavyFighter_Turns : public HeavyFighter_Controler<HeavyFighter_Turns> {
    public:
        static constexpr float glide = 300.0f;
        static constexpr int glideFrames = 150;
        static constexpr int turnFrames = 90;
        static constexpr float creep = 0.6f;
        static constexpr float leaveThrust = 0.03f;
        static constexpr int leaveFrames = 240;

        HeavyFighter_Turns(const float* turns, int count);
        void setObject(GameObject* o) override;
        int getLeg() const { return leg_; }

    private:
        void arrive();
        void turn();
        void leave();
        Missile* launch(const vesk::vector4& world, const vesk::vector4& direction);
        void sideVolley();
        void armVolley();

        const float* turns_;
        int count_;
        int leg_ = 0;
        vesk::vector4 glide_;
        vesk::vector4 heading_;
        float speed_ = 0;
    };
    // A quarter turn to its left, to its right, a half turn back, and a dog-leg (left, then right).
    class HeavyFighter_Turns1 : public HeavyFighter_Turns {
    public:
        HeavyFighter_Turns1();
    };
    class HeavyFighter_Turns2 : public HeavyFighter_Turns {
    public:
        HeavyFighter_Turns2();
    };
    class HeavyFighter_Turns3 : public HeavyFighter_Turns {
    public:
        HeavyFighter_Turns3();
    };
    class HeavyFighter_Turns4 : public HeavyFighter_Turns {
    public:
        HeavyFighter_Turns4();
    };

    // A large hatch that lets out `count` serpentine fighters 25 frames apart once every
    // period + 1 frames, after its delay: it opens 50 frames before the first and closes 60
    // frames into the next cycle. The fighters hang where the hatch hangs, in its group; they
    // come out to the right of a hatch that faces right, and turn away from the wall it sits on.
    class Hatch_GenFighterT1 : public TControler<LargeHatch> {
    public:
        // 75 apart on the path at speed 3: more than a fighter is long.
        static constexpr int spacing = 25;
        Hatch_GenFighterT1(int period, int delay, int count = 3);
        void onUpdate(UpdateMessage* message) override;

    private:
        void release(LargeHatch* h);

        int period_;
        int delay_;
        int count_;
        int counter_ = 0;
    };

    explicit Scene3(StageBase& stage);

protected:
    void step(int frame) override;

private:
    // Serpentines from the right: n of them 70 apart (more than a fighter is long, so their
    // wings never touch), on the upper lane (turning down) or the lower one (turning up).
    void serpentines(int n, bool upper);
    void hatchPair(int period, bool rush);
};

} // namespace trenzel::stage3
