#pragma once
// The stage 1 boss's sliding walls (phase 3). A wall leaves the core layer and moves 0.4 to the
// left each frame while it slides along its direction ever faster, until it presses against a
// solid of the boss's own group (the core, the arms), which stops the slide. Past x = −600 it
// breaks. It carries a guard, made again 100 frames after it dies.

#include "content/BasicEnemy.h"
#include "content/Ground.h"
#include "content/stage1/Boss.h"
#include "world/HaveDirection.h"

namespace trenzel::stage1 {

class Boss::WallGuard : public ChildEnemy {
public:
    static constexpr float life = 60.0f;

    // Registers with the current game, on the wall's face towards the left.
    explicit WallGuard(Wall* wall);
};

class Boss::Wall : public HaveDirection<ChildGround> {
public:
    static constexpr float leftSpeed = 0.4f;
    static constexpr float slideAcceleration = 0.1f;
    static constexpr float endX = -600.0f;
    static constexpr int guardFrames = 100;

    // On the layer where the layer stands, sliding along the world direction, in the group.
    Wall(GameObject* layer, const vesk::vector4& direction, unsigned group);

    float getSlideSpeed() const { return slide_; }
    // The live guard, or null.
    WallGuard* getGuard() const { return guard_; }

    void onUpdate(UpdateMessage* message) override;
    void onDestroy(DestroyMessage* message) override;
    void setGroup(unsigned group) override;

private:
    // Whether the wall overlaps a solid of its own group (which the collision pass never pairs).
    bool touchesOwnGroup();

    vesk::vector4 slideDirection_;
    vesk::vector4 world_;
    bool placed_ = false;
    float slide_ = 0.0f;
    WallGuard* guard_ = nullptr;
    int sinceGuardDied_ = 0;
};

} // namespace trenzel::stage1
