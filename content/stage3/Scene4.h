#pragma once
// Stage 3's last scene before the boss, 5000 frames, scrolling upwards a little faster
// (0, 0.45, 0). The shaft itself turns: the layer makes an eased quarter turn and back, so what
// rose from below comes in from the side and the block rain slants, then straightens again.
//   1. (0–700) Heavy fighters alone: one crosses the shaft slowly (HeavyFighter_Straight),
//      firing ahead every 150 frames; then one from the other side.
//   2. (700–1600, turning to 90°) Blocks and a large block rain while fighters rise in pairs;
//      with the turn the rain comes from the side, while two pillars fall plumb across the
//      pairs' way for the blast to throw.
//   3. (1600–2400) Eggs alone, from both sides in turn, then four at once around the ship;
//      locking on to the egg breaks it before it opens.
//   4. (2400–2800) Rest.
//   5. (2800–4200, turning back) Combined: a heavy fighter with fighter pairs, a laser hatch
//      riding up the wall whose beam the turn wheels across the shaft, eggs with a line of
//      plumb-falling blocks, mines; then a serpentine hatch of Scene3's kind once more.
//   6. (4200–5000) Quiet before the warning.

#include "content/HeavyFighter.h"
#include "content/stage3/Scene.h"

namespace trenzel {
class Missile;
} // namespace trenzel

namespace trenzel::stage3 {

class Scene4 : public Scene {
public:
    static constexpr int lastFrame = 5000;
    static const vesk::vector4 scroll;
    static const Turn turns[2];

    // Flies straight along its heading at its speed; every `period` frames from its frame 90 on
    // it fires a burst missile ahead from each side part left. Its bound ends it.
    class HeavyFighter_Straight : public HeavyFighter_Controler<HeavyFighter_Straight> {
    public:
        static constexpr int firstVolley = 90;
        explicit HeavyFighter_Straight(float speed = 0.8f, int period = 150);

    private:
        void fly();
        Missile* launch(const vesk::vector4& world);

        float speed_;
        int period_;
    };

    explicit Scene4(StageBase& stage);

protected:
    void step(int frame) override;

private:
    void pair(float x);
};

} // namespace trenzel::stage3
