#pragma once
// The floating turret: a hovering gun platform. The turret itself is a frame (a layer) that
// carries a breakable platform and, hung under it, a gun head on a turning layer of its own.
// The head follows the nearest ship; before each shot it holds its aim and glows for aimFrames,
// so the line it shows is the line it fires, and then it fires one Blaster. A head that has lost
// its barrel no longer fires. Destroying the platform breaks the whole turret into debris.
//
// Its controllers bring it into the field: FloatingTurret_Fall drops it in from above, firing as
// it falls and settles, and lets it sink away; FloatingTurret_Wait glides it to a slot and holds
// it there, firing on a steady rhythm.

#include "content/BasicEnemy.h"
#include "content/EnemyControler.h"
#include "world/ByMode.h"
#include "world/HaveBoxBound.h"
#include "world/HaveControler.h"
#include "world/Layer.h"

namespace trenzel {

class FloatingTurret : public HaveBoxBound<HaveControler<Layer>> {
public:
    using Base = HaveBoxBound<HaveControler<Layer>>;

    static constexpr ByMode<float> platformLife{14, 18, 22, 26, 30};
    static constexpr float platformAward = 40;
    static constexpr float headLife = 8;
    static constexpr float headAward = 10;
    // Frames the head holds still and glows before a shot.
    static constexpr int aimFrames = 40;
    // The head hangs this far under the platform's middle; the barrel's muzzle is this far out.
    static constexpr float headDrop = 16;
    static constexpr float muzzle = 28;
    // It only fires while inside this box of the screen (world x and y).
    static constexpr float fieldHalfWidth = 330;
    static constexpr float fieldHalfHeight = 250;

    // The platform: breaking it breaks the turret. It hovers on a flame under each end.
    class Platform : public ChildEnemy {
    public:
        Platform();
        void draw() override;
        float getDrawPriority() override { return 1.1f; }
    };

    // The gun head: the breech (0) and the barrel (1), on the head layer; they glow as it aims,
    // and a light swells at the muzzle.
    class HeadParts : public ChildEnemy {
    public:
        HeadParts(FloatingTurret* turret, const vesk::Box& box);
        void draw() override;
        float getDrawPriority() override { return 1.1f; }

    private:
        FloatingTurret* turret_;
    };

    // Registers with the game; bound ±(800, 700).
    FloatingTurret();

    // Breaks up once the platform is destroyed; turns the head and counts the gun down.
    void onUpdate(UpdateMessage* message) override;

    // The gun fires its first shot after `delay` frames (the last aimFrames of them aiming), then
    // one every `period` frames. Disarmed it only turns its head.
    void arm(int delay, int period);
    void disarm() { armed_ = false; }
    bool isArmed() const { return armed_; }
    bool isAiming() const { return armed_ && countdown_ <= aimFrames; }
    // 0 far from a shot … 1 at it; drawn as the head's glow.
    float getAimGlow() const;
    int getCountdown() const { return countdown_; }
    int getShots() const { return shots_; }
    // The head's aim in the world plane (unit, w = 0).
    const vesk::vector4& getAim() const { return aim_; }
    // The muzzle in world coordinates.
    vesk::vector4 getMuzzle();

    // Null once gone.
    Platform* getPlatform() const { return platform_; }
    HeadParts* getHead(int i) const { return head_[i]; }
    unsigned getGroup() const { return group_; }
    // Every part joins the group (a boss's turrets join the boss's, so their shots pass it).
    void setGroup(unsigned group);

private:
    void turnHead();
    void countDown();

    unsigned group_;
    ChildRotLayer* headLayer_ = nullptr;
    Platform* platform_ = nullptr;
    HeadParts* head_[2] = {nullptr, nullptr};
    vesk::vector4 aim_{0.0f, -1.0f, 0.0f, 0.0f};
    bool armed_ = false;
    bool brokenUp_ = false;
    bool updating_ = false;
    int countdown_ = 0;
    int period_ = 0;
    int shots_ = 0;
};

// Typed access to the turret for its behaviours.
template <class Self>
class FloatingTurret_Controler : public EnemyControler<FloatingTurret, Self> {
public:
    using EnemyControler<FloatingTurret, Self>::EnemyControler;

protected:
    FloatingTurret* turret() { return this->getObject(); }
};

// Drops from where it is made: it falls, 0.06 a frame faster each frame up to 3.5, until it
// passes its stop height; then its fall dies away (0.92 of the speed each frame) and it hovers,
// bobbing, for settleFrames; then it sinks out of the field, speeding up again. Its gun is armed
// from the start, the first shot at firstShot.
class FloatingTurret_Fall : public FloatingTurret_Controler<FloatingTurret_Fall> {
public:
    static constexpr float gravity = 0.06f;
    static constexpr float maxFall = 3.5f;
    static constexpr float settleDamping = 0.92f;
    static constexpr int settleFrames = 360;
    static constexpr int firstShot = 70;
    static constexpr ByMode<int> period{150, 120, 95, 80, 65};

    explicit FloatingTurret_Fall(float stopHeight);
    void setObject(GameObject* o) override;
    float getSpeed() const { return speed_; }
    float getStopHeight() const { return stop_; }
    // 0 falling, 1 settling, 2 sinking away.
    int getStage() const;

private:
    void fall();
    void settle();
    void sink();

    float stop_;
    float speed_ = 0;
};

// Glides from where it is made to its slot over glideFrames, eased (sin 90° k ÷ n), and holds
// the slot with a slow bob. Its gun is armed once it arrives: the first shot aimFrames + 20
// later, then one each period.
class FloatingTurret_Wait : public FloatingTurret_Controler<FloatingTurret_Wait> {
public:
    static constexpr int glideFrames = 150;
    static constexpr float bob = 6.0f;
    static constexpr ByMode<int> period{240, 200, 160, 130, 110};

    explicit FloatingTurret_Wait(const vesk::vector4& slot);
    void setObject(GameObject* o) override;
    const vesk::vector4& getSlot() const { return slot_; }
    bool isHolding() const { return getPhase() == &FloatingTurret_Wait::hold; }

private:
    void glide();
    void hold();

    vesk::vector4 slot_;
    vesk::vector4 start_;
};

} // namespace trenzel
