#pragma once
// The arms of stage 4's boss. An arm is a turning layer hinged on the boss's body, x along the
// arm from the hinge: solid beams (terrain), small gears that turn with it, and near its tip a
// core boxed in by the beams along the arm and by two shutters across it. The shutters break
// (each is made again by its generator a while later); behind them the core is open to every
// weapon while the arm sways, and shut (invincible) while it swings in and while it strikes.
//
// An arm swings in from folded over its first 120 frames, then sways about its rest angle.
// Once its core is gone it seizes up where it stands, smoulders for a second and breaks away
// into debris: debris that the ship can blast into the boss's core above it.
//
// Arm1 is one long beam that strikes with a fan of shots from its tip. Arm2 is a shorter beam
// carrying a child arm at its end that sways against it; the child arm has a core of its own,
// and losing it breaks only the child arm.

#include <vector>

#include "content/BasicEnemy.h"
#include "content/Ground.h"
#include "content/HaveInvincibleMode.h"
#include "world/HaveBoxBound.h"
#include "world/HaveParent.h"
#include "world/Layer.h"
#include "world/Optional.h"

namespace trenzel {
class SmallGear;
}

namespace trenzel::stage4 {

class ArmBase : public HaveBoxBound<ChildRotLayer> {
public:
    using Base = HaveBoxBound<ChildRotLayer>;
    class Core;
    class ChildCore;
    class Parts;
    class Shutter;
    class ShutterGenerator;

    static constexpr int swingInFrames = 120;
    // The core's rhythm once the arm is in: open, then shut while the arm strikes.
    static constexpr int openFrames = 300;
    static constexpr int shutFrames = 150;
    static constexpr int seizeFrames = 60;
    // The gears turn this many times the arm's angle, the other way.
    static constexpr float gearRatio = -3.0f;

    // Degrees: the arm rests at `rest` and sways by ±`sway` over `period` frames; it comes in
    // from rest + fold.
    struct Swing {
        float rest;
        float fold;
        float sway;
        int period;
    };

    // On the parent (the body, or the arm a child arm hangs on) at the hinge; every piece in the
    // group, so the boss's own shots pass it.
    ArmBase(GameObject* parent, const vesk::vector4& hinge, const Swing& swing, unsigned group);

    void onUpdate(UpdateMessage* message) override;

    // The arm's angle at its frame f (from 1), by its swing.
    float angleAt(int f) const;
    // Once its core is gone; it then seizes up and breaks away.
    bool isDead();
    int getFrame() const { return frame_; }
    int getDeadFrames() const { return deadFrames_; }
    // Null once gone.
    Core* getCore() const { return core_; }
    bool isCoreOpen() const;
    const std::vector<Parts*>& getParts() const { return parts_; }
    const std::vector<SmallGear*>& getGears() const { return gears_; }
    const std::vector<ShutterGenerator*>& getShutterGenerators() const { return generators_; }
    unsigned getArmGroup() const { return group_; }
    // Every piece destroyed without debris, the layer last.
    virtual void breakQuietly();

protected:
    // Pieces of the arm, in its own frame.
    Parts* addPart(const vesk::Box& box);
    SmallGear* addGear(const vesk::vector4& at);
    // The core at the place, between two shutters across the arm.
    void addCore(Core* core, const vesk::vector4& at);
    // Each frame k (from 1) of a shut spell.
    virtual void strike(int k) { (void)k; }
    // A Blaster from the point of the arm's frame along the arm, turned by the degrees, owned by
    // the core: the arm's heading shows where its shots go, and its sway sweeps them.
    void shootAlong(const vesk::vector4& local, float degrees);
    vesk::vector4 worldPoint(const vesk::vector4& local);
    void forgetDeadPieces();

private:
    void sway();
    void seize();

    Swing swing_;
    unsigned group_;
    int frame_ = 0;
    int deadFrames_ = 0;
    bool dead_ = false;
    bool brokenAway_ = false;
    Core* core_ = nullptr;
    std::vector<Parts*> parts_;
    std::vector<SmallGear*> gears_;
    std::vector<ChildRotLayer*> gearLayers_;
    std::vector<ShutterGenerator*> generators_;
};

class ArmBase::Core : public HaveInvincibleMode<ChildEnemy> {
public:
    using Chain = HaveInvincibleMode<ChildEnemy>;
    static constexpr float life = 50.0f;
    static constexpr float halfSize = 12.0f;
    static constexpr float chargeAward = 60.0f;

    // Shut until the arm opens it.
    Core();
    // Open it glows a hot orange, so the target reads through the gaps.
    void draw() override;
    float getDrawPriority() override { return 1.1f; }
};

class ArmBase::ChildCore : public ArmBase::Core {};

class ArmBase::Parts : public ChildGround {
public:
    explicit Parts(const vesk::Box& box);
};

class ArmBase::Shutter : public ChildEnemy {
public:
    static constexpr float life = 10.0f;
    explicit Shutter(const vesk::Box& box);
};

// Keeps one shutter alive at its place while the arm lives: a new one respawnFrames after the
// last one broke.
class ArmBase::ShutterGenerator : public HaveParent<Optional> {
public:
    static constexpr int respawnFrames = 180;

    ShutterGenerator(ArmBase* arm, const vesk::vector4& at, const vesk::Box& box, unsigned group);
    void onUpdate(UpdateMessage* message) override;
    // Null while none stands.
    Shutter* getShutter() const { return shutter_; }
    int getSinceBroken() const { return sinceBroken_; }

private:
    void make();

    ArmBase* arm_;
    vesk::Box box_;
    unsigned group_;
    Shutter* shutter_ = nullptr;
    int sinceBroken_ = 0;
};

// One long beam with gears at the hinge and the elbow; the core sits behind the tip plate. While
// shut it fires three shots from the tip, half a second apart, fanning out along the arm.
class Arm1 : public ArmBase {
public:
    static constexpr float length = 232.0f;
    static constexpr float coreAt = 200.0f;
    static constexpr int shotFrames[3] = {30, 60, 90};
    static constexpr float shotTurns[3] = {-15.0f, 0.0f, 15.0f};

    Arm1(GameObject* parent, const vesk::vector4& hinge, const Swing& swing, unsigned group);

protected:
    void strike(int k) override;
};

// A shorter beam with its core at the elbow and a child arm hinged beyond it.
class Arm2 : public ArmBase {
public:
    class ChildArm;
    static constexpr float coreAt = 110.0f;
    static constexpr float elbow = 160.0f;
    static constexpr Swing childSwing{0.0f, -120.0f, 40.0f, 300};

    Arm2(GameObject* parent, const vesk::vector4& hinge, const Swing& swing, unsigned group);
    void onUpdate(UpdateMessage* message) override;
    // Null once gone.
    ChildArm* getChildArm() const { return child_; }
    void breakQuietly() override;

protected:
    // A pair of shots from the elbow, midway through the spell.
    void strike(int k) override;

private:
    ChildArm* child_ = nullptr;
};

// The child arm: its own beam and core (a ChildCore), shooting pairs along itself from its tip
// while shut.
class Arm2::ChildArm : public ArmBase {
public:
    static constexpr float coreAt = 120.0f;
    static constexpr int shotFrames[4] = {30, 40, 90, 100};

    ChildArm(Arm2* arm, const vesk::vector4& hinge, unsigned group);

protected:
    void strike(int k) override;
};

} // namespace trenzel::stage4
