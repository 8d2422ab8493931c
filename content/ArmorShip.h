#pragma once
// The armoured ship: a moving frame (a layer) that carries breakable parts. Its core is the
// heart: shut (invincible) while any fort stands, it opens once every fort is gone, and
// destroying it breaks the whole ship, every part that is left going with it. Forts are armoured
// blocks with a turret each: the turret turns towards the nearest ship, glows for a while as it
// takes aim and then fires one Blaster along that line, so a watchful pilot sees every shot
// coming. Armour plates (Parts) only soak up fire.
//
// The ship leaves the game when it leaves its bound, or when its last part has let go of it.

#include <vector>

#include "content/BasicEnemy.h"
#include "content/HaveInvincibleMode.h"
#include "vesk/matrix44.h"
#include "world/Box.h"
#include "world/ByMode.h"
#include "world/HaveBoxBound.h"
#include "world/HaveControler.h"
#include "world/HaveDirection.h"
#include "world/HaveVelocity.h"
#include "world/Layer.h"

namespace trenzel {

class ArmorShip : public HaveBoxBound<HaveVelocity<HaveDirection<HaveControler<Layer>>>> {
public:
    using Base = HaveBoxBound<HaveVelocity<HaveDirection<HaveControler<Layer>>>>;

    class Core : public HaveInvincibleMode<ChildEnemy> {
    public:
        static constexpr float chargeAward = 150;
        Core(const vesk::Box& box, float life);
        // A hull box in the core's frame: drawn with it, never hit.
        void addHull(const vesk::Box& box);
        // The core, then its hull.
        void draw() override;
        std::size_t getHullCount() const { return hull_.size(); }

    private:
        std::vector<BoxMesh> hull_;
    };

    class Fort : public ChildEnemy {
    public:
        // Frames the turret glows before it fires.
        static constexpr int aimFrames = 45;
        // Frames from one shot to the next, by mode; the first after `delay` frames.
        static constexpr ByMode<int> period{240, 200, 160, 130, 110};
        // The turret only fires while the fort is inside this screen box (world x and y).
        static constexpr float fieldHalfWidth = 330;
        static constexpr float fieldHalfHeight = 250;

        Fort(const vesk::Box& box, float life, int delay);
        void onUpdate(UpdateMessage* message) override;
        // The block, then the turret barrel along its aim, glowing while it takes aim.
        void draw() override;

        // The turret's aim in the world plane (unit, w = 0), towards the nearest ship.
        const vesk::vector4& getAim() const { return aim_; }
        // Frames until the next shot.
        int getCountdown() const { return countdown_; }
        bool isAiming() const { return countdown_ <= aimFrames; }
        int getShots() const { return shots_; }

    private:
        // The barrel's world matrix: at the fort's top, along the aim.
        vesk::matrix44 barrelMatrix();

        vesk::vector4 aim_{-1.0f, 0.0f, 0.0f, 0.0f};
        int countdown_;
        int shots_ = 0;
        BoxMesh barrel_;
    };

    class Parts : public ChildEnemy {
    public:
        Parts(const vesk::Box& box, float life);
    };

    // Registers with the game; the ship itself is a frame, bound ±1500.
    ArmorShip();

    // Moves by its velocity; opens the core once no fort stands, and breaks up once the core is
    // destroyed.
    void onUpdate(UpdateMessage* message) override;

    Core* getCore() const { return core_; }
    // Forts still standing.
    const std::vector<Fort*>& getForts() const { return forts_; }
    const std::vector<Parts*>& getParts() const { return parts_; }
    unsigned getGroup() const { return group_; }

protected:
    // The parts, placed in the ship's frame; every part belongs to the ship's group.
    Core* addCore(const vesk::Box& box, float life, const vesk::vector4& at);
    Fort* addFort(const vesk::Box& box, float life, int delay, const vesk::vector4& at);
    Parts* addParts(const vesk::Box& box, float life, const vesk::vector4& at);

private:
    void attach(BasicEnemy* part, const vesk::vector4& at);

    unsigned group_;
    Core* core_ = nullptr;
    std::vector<Fort*> forts_;
    std::vector<Parts*> parts_;
    bool brokenUp_ = false;
};

} // namespace trenzel
