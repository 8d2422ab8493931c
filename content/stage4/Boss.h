#pragma once
// Stage 4's boss "thread": a machine hanging over the top of a vertical arena, its core under
// its body, two arms hinged on its flanks (the upper arm on the left shoulder, the lower arm on
// the right hip) that reach down round the field. The core shrugs off the ship's lasers and
// rays: it is hurt by debris, blocks and blasted zabs. An arm whose core is shot out breaks into
// debris right under the boss, so breaking the arms and blasting their wreckage up into the core
// is the fight; the debris drifts down towards the ship, so it must be blasted before it falls.
// An arm slot that is empty builds a new arm 240 frames later: Arm1 while the core has more than
// 0.55 of its life, the longer-reaching Arm2 after that, with a wider camera range.
//
// Phases: entry (120 frames: the body comes down, the first arms swing in, the core shut),
// phase 1 (the core open; a 1900-frame cycle of heavy fighters, fighters and zabs), phase 2 at
// 0.55 of the core's life (four turret slots filled from above, a falling turret every 250
// frames, fighters and zabs on a 300-frame cycle), death (arms gone at once, six body parts
// break at 250 to 400, the core at 420).

#include <array>

#include "content/BasicEnemy.h"
#include "content/BossBase.h"
#include "content/Ground.h"
#include "content/HaveInvincibleMode.h"
#include "vesk/vector4.h"
#include "world/ByMode.h"
#include "world/Layer.h"

namespace trenzel {
class FloatingTurret;
}

namespace trenzel::stage4 {

class ArmBase;

class Boss : public BossBase {
public:
    class Core;
    class Parts;

    static constexpr int timeLimit = 10800;
    static constexpr ByMode<float> coreLife{900, 1050, 1350, 1500, 1700};
    // Below this share of the core's life: phase 2, and Arm2 for every arm built.
    static constexpr float phase2Life = 0.55f;

    static constexpr int entryFrames = 120;
    static constexpr int armRebuildFrames = 240;
    static constexpr int waveCycle = 1900;
    static constexpr int turretSlotCount = 4;
    static constexpr int turretEvery = 200;
    static constexpr int turretSlotOffsets[turretSlotCount] = {0, 50, 100, 150};
    static constexpr int fallEvery = 250;
    static constexpr int phase2Cycle = 300;
    static constexpr int partCount = 6;
    static constexpr int breakFrames[partCount] = {250, 300, 340, 370, 390, 400};
    static constexpr int deathEnd = 420;

    // The body comes down from entrance to home over the entry.
    static constexpr vesk::vector4 entrance{0.0f, 400.0f, 0.0f, 1.0f};
    static constexpr vesk::vector4 home{0.0f, 130.0f, 0.0f, 1.0f};
    // The core under the body, in the body's frame.
    static constexpr vesk::vector4 corePlace{0.0f, -52.0f, 0.0f, 1.0f};
    // Arm slots: 0 the upper (left shoulder), 1 the lower (right hip), in the body's frame.
    static constexpr vesk::vector4 hinges[2] = {{-112.0f, 6.0f, 0.0f, 1.0f}, {112.0f, -26.0f, 0.0f, 1.0f}};
    // The turret slots, in the world, between the arms and off the column under the core that
    // debris must rise through; turrets come down to them from slotEntryY.
    static constexpr vesk::vector4 turretSlots[turretSlotCount] = {
        {-190.0f, -40.0f, 0.0f, 1.0f}, {-95.0f, 0.0f, 0.0f, 1.0f}, {95.0f, 0.0f, 0.0f, 1.0f}, {190.0f, -40.0f, 0.0f, 1.0f}};
    static constexpr float slotEntryY = 330.0f;
    // Camera range (maximum, minimum) while the newest arm is an Arm1, an Arm2.
    static constexpr vesk::vector4 arm1CameraMax{40.0f, 40.0f, 0.0f, 0.0f};
    static constexpr vesk::vector4 arm1CameraMin{-40.0f, -60.0f, 0.0f, 0.0f};
    static constexpr vesk::vector4 arm2CameraMax{110.0f, 60.0f, 0.0f, 0.0f};
    static constexpr vesk::vector4 arm2CameraMin{-110.0f, -90.0f, 0.0f, 0.0f};
    // The fight's scroll, which the stage sets: the arena rises past the boss.
    static constexpr vesk::vector4 arenaScroll{0.0f, -0.4f, 0.0f, 0.0f};

    // The scene builds it with the stage's limit; a shorter one lets a test reach the clock's end.
    explicit Boss(int limit = timeLimit);

    void entry();
    void phase1();
    void phase2();

    // 0 the entry, 1 and 2 the phases, 3 the death.
    int getPhaseNumber() const;
    Core* getStageCore() const { return stageCore_; }
    Layer* getBodyLayer() const { return bodyLayer_; }
    // Null once gone.
    Parts* getPart(int i) const { return parts_[static_cast<std::size_t>(i)]; }
    // The slot's arm (null while empty), and the frames the slot has been empty or its arm dead.
    ArmBase* getArm(int slot) const { return arms_[static_cast<std::size_t>(slot)]; }
    int getArmWait(int slot) const { return armWait_[static_cast<std::size_t>(slot)]; }
    FloatingTurret* getTurret(int slot) const { return turrets_[static_cast<std::size_t>(slot)]; }
    unsigned getGroup() const { return group_; }

protected:
    bool isCoreInvincible() override;
    void forgetDeadParts() override;
    void clearUp() override;
    void dying(int t) override;

private:
    // Each slot whose arm is missing or dead counts; at armRebuildFrames a new arm.
    void maintainArms();
    void buildArm(int slot);
    void waves1(int c);
    void waves2(int t);
    void fillTurretSlots(int t);
    void heavyFighter(bool laser, bool fromLeft, float y);
    void fighterPair(float x);
    void zabRow(int n, float spread);
    void fallingTurret();

    unsigned group_;
    Layer* bodyLayer_ = nullptr;
    Core* stageCore_ = nullptr;
    std::array<Parts*, partCount> parts_{};
    std::array<ArmBase*, 2> arms_{};
    std::array<int, 2> armWait_{};
    std::array<FloatingTurret*, turretSlotCount> turrets_{};
};

// The core: takes every hit but the ship's lasers and rays; debris and blocks that touch it
// break. Its life running out does not break it: the death sequence does, at its end, with the
// boss-destroy impact.
class Boss::Core : public HaveInvincibleMode<Enemy> {
public:
    using Chain = HaveInvincibleMode<Enemy>;
    static constexpr float halfSize = 24.0f;

    // Registers with the current game, on the body, invincible.
    explicit Core(GameObject* body);

    void onDamage(DamageMessage* message) override;
    void onCollide(CollideMessage* message) override;
    void onDestroy(DestroyMessage* message) override;
    void draw() override;
    float getDrawPriority() override { return 1.1f; }

    // The death glow; while set it replaces every other emission.
    void setGlow(const vesk::vector4& rgba)
    {
        glow_ = rgba;
        glowing_ = true;
    }
    // From now on a Destroy breaks it.
    void allowDestruction() { destructible_ = true; }

private:
    bool destructible_ = false;
    bool glowing_ = false;
    vesk::vector4 glow_;
};

// A piece of the body: terrain on the body layer, lit a dull steel blue.
class Boss::Parts : public ChildGround {
public:
    Parts(GameObject* body, const vesk::Box& box, unsigned group);
};

} // namespace trenzel::stage4
