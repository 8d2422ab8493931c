#pragma once
// Stage 2's boss "function": a core in a spinning ring of twelve armour parts that pass every hit
// on to it, fought in a corridor that the boss itself lays ahead while the scroll speeds up to 3
// a frame. Debris and blocks hurt the core twice as much.
//
// Phases: entry (480 frames, gliding in from the right), phase 1 (two alternating waves:
// fighters and heavy fighters, then bursts), phase 2 at 0.45 of the core's life (300 frames,
// invincible: the body swings to a new place), phase 3 (bouncing burst mines and homing mines),
// death (the core breaks at 400).

#include <array>

#include "content/BossBase.h"
#include "vesk/vector4.h"
#include "world/ByMode.h"
#include "world/Layer.h"

namespace trenzel::stage2 {

class Boss : public BossBase {
public:
    class ICore;
    class Core;
    class CoreParts;

    static constexpr int timeLimit = 9000;
    static constexpr ByMode<float> coreLife{1500, 1600, 1700, 1800, 1900};
    static constexpr float phase2Life = 0.45f;
    static constexpr int partCount = 12;
    static constexpr float ringRadius = 62.0f;

    // The corridor: the scroll's x falls by scrollStep a frame to topScroll; a section is laid
    // each sectionLength of travel, layAhead in front of the accumulator.
    static constexpr float scrollStep = 0.01f;
    static constexpr float topScroll = -3.0f;
    static constexpr float sectionLength = 180.0f;
    static constexpr float layAhead = 1000.0f;
    static constexpr float accumulatorStart = -500.0f;
    // Blocks per piece and their spacing along it.
    static constexpr int blocksPerPiece = 3;
    static constexpr float blockSpacing = 60.0f;

    // The waves of phase 1, in wave frames.
    static constexpr int wave1End = 1060;
    static constexpr int wave2End = 1250;
    static constexpr int phase2Frames = 300;
    static constexpr int deathEnd = 400;

    // Where the body glides from, rests and swings to.
    static constexpr vesk::vector4 entrance{700.0f, 0.0f, 0.0f, 1.0f};
    static constexpr vesk::vector4 home{210.0f, 0.0f, 0.0f, 1.0f};
    static constexpr vesk::vector4 swingTo{160.0f, 0.0f, 0.0f, 1.0f};

    // The scene builds it with the stage's limit; a shorter one lets a test reach the clock's end.
    explicit Boss(int limit = timeLimit);

    // The phases, in order.
    void entry();
    void phase1();
    void phase2();
    void phase3();

    // 0 the entry, 1 to 3 the phases, 4 the death.
    int getPhaseNumber() const;
    // Phase 1's current wave (1 or 2) and its frame counter.
    int getWave() const { return wave_; }
    int getWaveFrame() const { return waveFrame_; }
    float getAccumulator() const { return accumulator_; }
    int getSectionsLaid() const { return sections_; }

    Core* getStageCore() const { return stageCore_; }
    const std::array<CoreParts*, partCount>& getParts() const { return parts_; }
    Layer* getBodyLayer() const { return bodyLayer_; }
    RotLayer* getRingLayer() const { return ringLayer_; }
    RotLayer* getCoreLayer() const { return coreLayer_; }
    unsigned getGroup() const { return group_; }

protected:
    bool isCoreInvincible() override;
    void forgetDeadParts() override;
    // The corridor: the scroll speeds up and sections are laid ahead.
    void arena() override;
    void clearUp() override;
    void dying(int t) override;

private:
    void laySection(float x);
    void fighterPair();
    void heavyFighter();
    // A burst from the place, at the nearest ship.
    void burstAtShip(const vesk::vector4& from, float speed, bool second);
    // The core's place in the world, or the body's while it has none.
    vesk::vector4 corePosition();
    void moveBody(const vesk::vector4& p);

    unsigned group_;
    Layer* bodyLayer_ = nullptr;
    RotLayer* coreLayer_ = nullptr;
    RotLayer* ringLayer_ = nullptr;
    Core* stageCore_ = nullptr;
    std::array<CoreParts*, partCount> parts_{};
    float accumulator_ = accumulatorStart;
    int sections_ = 0;
    int wave_ = 1;
    int waveFrame_ = 0;
    int heavyCount_ = 0;
    vesk::vector4 swingFrom_ = home;
};

} // namespace trenzel::stage2
