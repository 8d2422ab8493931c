#pragma once
// The bolt: a small fast body that leaves its hatch with an eased 60-unit launch and then
// speeds along its heading. It rams: whatever solid it touches (not debris) takes 5 and breaks
// the bolt.

#include "content/BasicEnemy.h"
#include "content/EnemyControler.h"
#include "world/HaveDirection.h"
#include "world/HaveVelocity.h"

namespace trenzel {

class Bolt : public HaveVelocity<HaveDirection<Enemy>> {
public:
    using Chain = HaveVelocity<HaveDirection<Enemy>>;
    static constexpr float ramDamage = 5.0f;

    Bolt();
    // Acceleration and speed limit first, then the position moves by the velocity.
    void onUpdate(UpdateMessage* message) override;
    void onCollide(CollideMessage* message) override;
};

// The launch both bolt behaviours share: on binding the start P₀, the end P₀ + 60 × direction
// and the game frame f₀ are taken; until the game frame reaches f₀ + 30 the bolt moves by
// (end − P₀) × (s − s′) with s = sin(90° (f − f₀) ÷ 30). Every frame it also moves by the
// scroll (in its layer) and by its velocity, so that with the bolt's own move it travels
// 2 × velocity + scroll a frame.
template <class Self>
class Bolt_Controler : public EnemyControler<Bolt, Self> {
public:
    static constexpr float launchDistance = 60.0f;
    static constexpr int launchFrames = 30;

    using EnemyControler<Bolt, Self>::EnemyControler;

    void setObject(GameObject* o) override;
    void onUpdate(UpdateMessage* message) override;
    int getStartFrame() const { return startFrame_; }

protected:
    // Runs the launch; true on the frame it ends.
    bool launch();

private:
    vesk::vector4 launch_;
    int startFrame_ = 0;
    float eased_ = 0;
};

// After the launch: acceleration = direction × 0.05, speed limit 3.
class Bolt_Straight : public Bolt_Controler<Bolt_Straight> {
public:
    static constexpr float thrust = 0.05f;
    static constexpr float topSpeed = 3.0f;
    Bolt_Straight();

private:
    void start();
};

// After the launch it turns towards its target for 40 game frames (0.1 × the unit vector to it
// added to its direction each frame); then acceleration = direction × 0.03, speed limit 2.
class Bolt_Rush : public Bolt_Controler<Bolt_Rush> {
public:
    static constexpr int turnFrames = 40;
    static constexpr float steer = 0.1f;
    static constexpr float thrust = 0.03f;
    static constexpr float topSpeed = 2.0f;
    Bolt_Rush();

private:
    void start();
    void turn();
};

} // namespace trenzel
