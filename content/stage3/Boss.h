#pragma once
// Stage 3's boss "iterator": a small spinning core inside two counter-spinning rings of guards,
// fought in a stream of cells that rises past it. The core shrugs off the ship's lasers and rays:
// it is hurt by debris and blocks, and through its guards, which pass on 0.9 of every other hit.
// Breaking cells into debris and blasting it into the rings is the fight. The cells also stop the
// boss's beams, so they are the ship's cover.
//
// Phases: entry (240 frames, invincible: glides in, rings built at 180), phase 1 (sweeps of beams
// on a 2941-frame cycle), phase 2 at 0.35 of the core's life (240 frames, invincible: the body
// tilts, solid cells join the stream), phase 3 (aimed and radial sweeps on a 2351-frame cycle),
// death (rings break up at 240 to 360, the core goes at 400).

#include <vector>

#include "content/BossBase.h"
#include "vesk/Object.h"
#include "vesk/Random.h"
#include "vesk/vector4.h"
#include "world/ByMode.h"
#include "world/HaveSpinAttrib.h"
#include "world/Layer.h"

namespace trenzel {
class MediumBlock;
}

namespace trenzel::stage3 {

class Boss : public BossBase {
public:
    class ICore;
    class Core;
    class Guard;
    class GuardLayer;
    class GuardLayer2;
    class Sweep;
    class ShootPararelLaser1;
    class ShootPararelLaser2;
    class ShootPararelLaser3;
    class ShootPararelLaser4;
    class ShootPararelLaser11;
    class ShootPararelLaser12;
    class ShootPararelLaser13;

    static constexpr int timeLimit = 10800;
    static constexpr ByMode<float> coreLife{1900, 2400, 3400, 4400, 5000};
    static constexpr float phase2Life = 0.35f;
    static constexpr int randomSeed = 2;

    static constexpr int entryFrames = 240;
    static constexpr int glideFrames = 180;
    static constexpr int phase1Open = 120;
    static constexpr int phase1Cycle = 2941;
    static constexpr int phase2Frames = 240;
    static constexpr int phase3Open = 100;
    static constexpr int phase3Cycle = 2351;
    static constexpr int deathEnd = 400;

    // The arena: a row each rowSpacing of scroll, laid below the field and gone above it. The
    // scroll eases towards arenaScroll, so the stream crosses the field in about ten seconds.
    static constexpr float rowSpacing = 60.0f;
    static constexpr float layY = -420.0f;
    static constexpr vesk::vector4 arenaScroll{0.0f, 0.8f, 0.0f, 0.0f};
    static constexpr float scrollEase = 0.01f;
    static constexpr int largeBlockEvery = 220;
    static constexpr int mediumBlockEvery = 200;

    // Where the body glides from and rests; the tilt of phase 2 about y, in degrees.
    static constexpr vesk::vector4 entrance{560.0f, 0.0f, 0.0f, 1.0f};
    static constexpr vesk::vector4 home{190.0f, 0.0f, 0.0f, 1.0f};
    static constexpr float tilt = 55.0f;

    // The rings: guards, radius, spin (degrees a frame).
    static constexpr int innerGuards = 6;
    static constexpr float innerRadius = 55.0f;
    static constexpr float innerSpin = 1.2f;
    static constexpr int outerGuards = 10;
    static constexpr float outerRadius = 100.0f;
    static constexpr float outerSpin = -0.7f;

    // The scene builds it with the stage's limit; a shorter one lets a test reach the clock's end.
    explicit Boss(int limit = timeLimit);

    void entry();
    void phase1();
    void phase2();
    void phase3();

    // 0 the entry, 1 to 3 the phases, 4 the death.
    int getPhaseNumber() const;
    // Rows laid so far; the next row's number.
    int getRows() const { return rows_; }
    float getTravel() const { return travel_; }
    // Whether row r's cell k is solid ground in phases 2 and 3.
    static bool isGroundCell(int row, int k);

    Core* getStageCore() const { return stageCore_; }
    RotLayer* getBodyLayer() const { return bodyLayer_; }
    GuardLayer* getInnerRing() const { return innerRing_; }
    GuardLayer2* getOuterRing() const { return outerRing_; }
    // Live guards, inner ring first.
    std::vector<Guard*> getGuards() const;
    unsigned getGroup() const { return group_; }
    // The boss's own generator, in [0, 1).
    float random();
    // The core's place in the world, or the body's once it is gone.
    vesk::vector4 corePosition();

protected:
    bool isCoreInvincible() override;
    void forgetDeadParts() override;
    // The stream of cells and the blocks.
    void arena() override;
    void clearUp() override;
    void dying(int t) override;

private:
    void layRow();
    void buildRings();
    void breakGuards(std::vector<Guard*>& guards, std::size_t from, std::size_t to);

    vesk::Ref<vesk::IRandom> random_;
    unsigned group_;
    RotLayer* bodyLayer_ = nullptr;
    GuardLayer* innerRing_ = nullptr;
    GuardLayer2* outerRing_ = nullptr;
    Core* stageCore_ = nullptr;
    std::vector<Guard*> inner_;
    std::vector<Guard*> outer_;
    float travel_ = 0.0f;
    int rows_ = 0;
    int sweeps13_ = 0;
    // The blocks it sent in, which it carries along with the stream.
    std::vector<MediumBlock*> blocks_;
};

} // namespace trenzel::stage3
