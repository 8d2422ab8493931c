#pragma once
// The laser turret: a ground body, x along its direction, behind a pair of shutter plates that
// slide apart to bare its muzzle; its glow then warms towards blue, so the player can read the
// beam coming. Six breakable parts guard it; when the last goes the turret breaks.

#include "content/BasicEnemy.h"
#include "content/EnemyControler.h"
#include "content/Ground.h"
#include "world/Box.h"
#include "world/HaveControler.h"
#include "world/HaveDirection.h"

namespace trenzel {

class Laser;

class LaserTurret : public HaveControler<HaveDirection<ChildGround>> {
public:
    using Chain = HaveControler<HaveDirection<ChildGround>>;

    static constexpr int partCount = 6;
    static const vesk::Box partBoxes[partCount];
    static constexpr float partLife = 8.0f;
    static constexpr float partAward = 10.0f;
    // Each plate stands this far from the middle in y when open; it slides one unit a frame.
    static constexpr float shutterOpen = 15.0f;
    static constexpr float shutterStep = 1.0f;
    // Once open the glow closes 1 % of its distance to this a frame.
    static const vesk::vector4 warmEmission;
    static constexpr float warmRate = 0.01f;
    // Where the beam leaves, in the turret's frame.
    static constexpr float muzzleX = 25.0f;

    class Parts : public ChildEnemy {
    public:
        Parts();
        float getDrawPriority() override { return 1.1f; }
    };

    LaserTurret();
    void onUpdate(UpdateMessage* message) override;
    void draw() override;
    void setGroup(unsigned group) override;
    float getDrawPriority() override { return 1.1f; }

    void open() { opening_ = true; }
    void close() { opening_ = false; }
    bool isOpening() const { return opening_; }
    // How far each plate stands from the middle, 0 shut to shutterOpen.
    float getShutter() const { return shutter_; }
    // Null once gone.
    Parts* getPart(int i) const { return parts_[i]; }
    int partsLeft() const;
    // A beam out of the muzzle along the turret's x axis, owned by the turret.
    Laser* fire();

private:
    Parts* parts_[partCount] = {};
    bool opening_ = false;
    float shutter_ = 0;
    BoxMesh plateMesh_{};
};

// Typed access to the turret for its behaviours.
template <class Self>
class LaserTurret_Controler : public EnemyControler<LaserTurret, Self> {
public:
    using EnemyControler<LaserTurret, Self>::EnemyControler;

protected:
    LaserTurret* turret() { return this->getObject(); }
};

// After its delay has run out: opens at its frame 0 and fires one Laser at frame 120.
class LaserTurret_Normal : public LaserTurret_Controler<LaserTurret_Normal> {
public:
    static constexpr int fireAt = 120;

    explicit LaserTurret_Normal(int delay = 0);
    void onUpdate(UpdateMessage* message) override;

private:
    int delay_;
    int frame_ = 0;
};

} // namespace trenzel
