#pragma once
// Stage 1's boss "constructor": a spinning core layer with the core, two generators and the
// walls, on a body that glides in from the right, between two arm halves that close in on the
// field. The core is shut while its generators stand: once both generator targets are destroyed
// it stays open for 1400 frames, and debris and blocks pushed into it hurt it most.
//
// Phases: entry (500 frames), phase 1 (bound lasers, fighters), phase 2 at 0.55 of the core's
// life (180 frames: blade generators on the arms, the arms close to 190), phase 3 (walls), death.

#include <array>

#include "content/BossBase.h"
#include "vesk/vector4.h"
#include "world/ByMode.h"
#include "world/Layer.h"

namespace trenzel::stage1 {

class Boss : public BossBase {
public:
    class Arm;
    class ArmLayer;
    class Blade;
    class BladeGenerator;
    class BoundLaser;
    class Core;
    class Generator;
    class GeneratorCollision;
    class Wall;
    class WallGuard;

    static constexpr int timeLimit = 9000;
    static constexpr ByMode<float> coreLife{1800, 1900, 2000, 2100, 2200};
    static constexpr int openFrames = 1400;
    static constexpr float phase2Life = 0.55f;
    // Where the body glides to, and from.
    static constexpr vesk::vector4 home{120.0f, 0.0f, 0.0f, 1.0f};
    static constexpr vesk::vector4 entrance{700.0f, 0.0f, 0.0f, 1.0f};

    // The scene builds it with the stage's limit; a shorter one lets a test reach the clock's end.
    explicit Boss(int limit = timeLimit);
    void onUpdate(UpdateMessage* message) override;

    // The phases, in order.
    void entry();
    void phase1();
    void phase2();
    void phase3();

    // 0 the entry, 1 to 3 the phases, 4 the death.
    int getPhaseNumber() const;

    // Close generators (n): the core shuts, the open window is cancelled, every generator
    // without a live target gets one, every target is closed for n frames.
    void closeGenerators(int n);

    Core* getStageCore() const { return stageCore_; }
    Generator* getGenerator(int i) const { return generators_[i]; }
    // The generator's live target, or null.
    GeneratorCollision* getTarget(int i) const;
    int getWindow() const { return window_; }
    int getBlockCount() const { return blockCount_; }
    int getShotCount() const { return shotCount_; }
    float getOpening() const { return opening_; }
    RotLayer* getCoreLayer() const { return coreLayer_; }
    Layer* getBodyLayer() const { return bodyLayer_; }
    ArmLayer* getArmLayer() const { return armLayer_; }
    const std::array<Arm*, 6>& getArms() const { return arms_; }
    const std::array<BladeGenerator*, 5>& getBladeGenerators() const { return blades_; }
    unsigned getGroup() const { return group_; }
    const HudBarColour& getGeneratorBarColour(int i) const { return generatorBars_[i]; }
    const vesk::vector4& getPartEmission() const { return emission_; }

protected:
    bool isCoreInvincible() override;
    // Unless the first generator's target stands closed.
    bool isClockRunning() override;
    void forgetDeadParts() override;
    void clearUp() override;
    void dying(int t) override;
    void drawHudParts() override;

private:
    // The opening of the arms as a two-key curve in (frame, opening), eased between the keys.
    struct OpeningCurve {
        int frame0 = 0;
        float opening0 = 500.0f;
        int frame1 = 1;
        float opening1 = 500.0f;
        float at(int frame) const;
    };

    void blockRule(int period, bool large);
    void openWindow();
    void fireBoundLaser();
    void spawnFighter();
    void setOpening(float opening);
    void setPartEmission(const vesk::vector4& rgba);
    void stepBars();
    // Destroys without debris and with a burst of explosions.
    void breakUp(GameObject* part);

    unsigned group_;
    Layer* bodyLayer_ = nullptr;
    RotLayer* coreLayer_ = nullptr;
    ArmLayer* armLayer_ = nullptr;
    Core* stageCore_ = nullptr;
    std::array<Generator*, 2> generators_{};
    std::array<Arm*, 6> arms_{};
    std::array<BladeGenerator*, 5> blades_{};
    OpeningCurve curve_;
    float opening_ = 500.0f;
    int window_ = 0;
    int blockCount_ = 0;
    int shotCount_ = 0;
    int wallCount_ = 0;
    vesk::vector4 emission_{0.2f, 0.2f, 0.35f, 1.0f};
    std::array<HudBarColour, 2> generatorBars_{};
};

} // namespace trenzel::stage1
