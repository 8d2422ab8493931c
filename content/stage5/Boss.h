#pragma once
// Stage 5's boss "main", the last fight. A tumbling core inside a broken ring of armour that
// passes on 0.9 of every hit but the ship's lasers and rays and the boss's own beams. The core
// cannot be shot: the fight is won by turning the boss's own weapons on it. Its pendulums, laser
// bars and red rays spare it until a ship's blast knocks them back, and then they hurt it (250,
// 200 and 20); debris and blocks hurt it as ever.
//
// Phases: entry (glides in from frame 181 to 360), phase 1 (six pendulums swing across the field,
// a 1700-frame cycle of shells, fighters and eggs, blocks drifting past), a 360-frame turn at 0.66
// of the core's life (invincible), phase 2 (pistons of moving ground with laser turrets, a wall
// that sweeps half the field every 360 frames, laser bars thrown at the ship), a second turn at
// 0.3, phase 3 (fans of red rays that come twice as often after 1500 frames, defending iterators,
// zabs), death (480 frames of rising glow, the core breaks at the end).
//
// While the fight's background exists, the core's life drives it every frame: agitation
// 1 + |l − m| ÷ m and brightness 1 + 1.2 l ÷ m.

#include <array>
#include <vector>

#include "content/BossBase.h"
#include "vesk/vector4.h"
#include "world/ByMode.h"
#include "world/Layer.h"

namespace trenzel {
class LaserTurret;
class MediumBlock;
class MoveGround;
class StageBase;
class WeakIterator;
} // namespace trenzel

namespace trenzel::stage5 {

class Background;
class Pendulum;

class Boss : public BossBase {
public:
    class ICore;
    class Core;
    class CoreParts;

    static constexpr int timeLimit = 14400;
    static constexpr ByMode<float> coreLife{4200, 4400, 5000, 5200, 5400};
    static constexpr float firstTurnLife = 0.66f;
    static constexpr float secondTurnLife = 0.3f;

    static constexpr int glideFrom = 180;
    static constexpr int entryFrames = 360;
    static constexpr int turnFrames = 360;
    static constexpr int waveCycle = 1700;
    static constexpr int largeBlockEvery = 120;
    static constexpr int mediumBlockEvery = 80;
    static constexpr int pistonEvery = 40;
    static constexpr int pistonAt = 29;
    static constexpr int wallsFrom = 360;
    static constexpr int wallEvery = 360;
    static constexpr int laserBarEvery = 160;
    static constexpr int turretEvery = 70;
    static constexpr float fanStep = 150.0f;
    static constexpr int fanRampFrames = 1500;
    static constexpr int iteratorRespawn = 480;
    static constexpr int zabEvery = 300;
    static constexpr int deathEnd = 480;
    static constexpr int deathInvincible = 480;

    // Where the body glides from and rests.
    static constexpr vesk::vector4 entrance{700.0f, 0.0f, 0.0f, 1.0f};
    static constexpr vesk::vector4 home{230.0f, 0.0f, 0.0f, 1.0f};
    // The two places the fans leave from, in turn.
    static constexpr vesk::vector4 fanRight{250.0f, 150.0f, 0.0f, 1.0f};
    static constexpr vesk::vector4 fanLeft{-250.0f, 150.0f, 0.0f, 1.0f};

    // The armour: a ring of blocks round the core with its gap towards the ship.
    static constexpr int partCount = 9;
    static constexpr float ringRadius = 78.0f;

    // The scene builds it; the background it drives is the stage's.
    explicit Boss(StageBase& stage, int limit = timeLimit);

    void onUpdate(UpdateMessage* message) override;

    void entry();
    void phase1();
    void turn1();
    void phase2();
    void turn2();
    void phase3();

    // In order: 0 the entry, 1 phase 1, 2 the first turn, 3 phase 2, 4 the second turn, 5 phase 3,
    // 6 the death.
    int getPhaseNumber() const;
    Core* getStageCore() const { return stageCore_; }
    const std::array<CoreParts*, partCount>& getParts() const { return parts_; }
    Layer* getBodyLayer() const { return bodyLayer_; }
    // The body's two turns: about z (the second) outside, about x (the first) inside.
    ChildRotLayer* getRollLayer() const { return rollLayer_; }
    ChildRotLayer* getTiltLayer() const { return tiltLayer_; }
    unsigned getGroup() const { return group_; }
    float getFanAccumulator() const { return fanAccumulator_; }
    int getFansLaunched() const { return fans_; }
    // Null while the slot waits.
    WeakIterator* getIterator(int slot) const { return iterators_[static_cast<std::size_t>(slot)]; }
    int getIteratorTimer(int slot) const { return iteratorTimers_[static_cast<std::size_t>(slot)]; }
    // The core's place in the world, or the body's once it is gone.
    vesk::vector4 corePosition();

    // Of each part of the death glow per frame.
    static const vesk::vector4 deathGlowRate;
    // The hall at the death's last frame: the glow of its boxes, their speed away from its axis
    // and their fall; all grow with the death's frame from nothing.
    static const vesk::vector4 hallGlow;
    static constexpr float hallSpread = 0.8f;
    static constexpr float hallFall = 2.0f;

protected:
    bool isCoreInvincible() override;
    void forgetDeadParts() override;
    // The blocks' drift and the moving grounds' lives.
    void arena() override;
    void clearUp() override;
    void dying(int t) override;

private:
    struct Piston {
        MoveGround* ground;
        int age;
        bool top;
        bool wall;
        bool hasTurret;
    };

    void couple();
    // The hall burns with the core in the death: its boxes glow ever warmer and fall apart.
    void burnTheHall(int t);
    void buildPendulums();
    void waves(int c);
    void spawnBlocks(int t);
    void spawnShell(float y, bool gravity);
    void spawnLauncher();
    void spawnFighters(bool top);
    void spawnEggs(bool laser);
    void spawnPiston();
    void spawnWall();
    void spawnLaserBar();
    void spawnTurret();
    void launchFan();
    void keepIterators();
    void spawnZabs(bool straight);
    // The turn from the current phase into the next, at 1/360 of it a frame.
    void turnStep(ChildRotLayer* layer, float degrees);
    void startTurn(void (Boss::*next)());

    StageBase& stage_;
    unsigned group_;
    Layer* bodyLayer_ = nullptr;
    ChildRotLayer* rollLayer_ = nullptr;
    ChildRotLayer* tiltLayer_ = nullptr;
    Core* stageCore_ = nullptr;
    std::array<CoreParts*, partCount> parts_{};
    std::vector<Pendulum*> pendulums_;
    std::vector<MediumBlock*> blocks_;
    std::vector<Piston> pistons_;
    int pistonCount_ = 0;
    int wallCount_ = 0;
    float fanAccumulator_ = 0.0f;
    int fans_ = 0;
    std::array<WeakIterator*, 2> iterators_{};
    std::array<int, 2> iteratorTimers_{{120, 360}};
};

} // namespace trenzel::stage5
