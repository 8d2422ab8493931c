#pragma once
// The last boss's pendulums: solid bars hung from the top or bottom edge of the field that swing
// across the ship's path, leaving a red trail. They spare their boss (its group) until a ship's
// blast knocks one: it then takes a group of its own, and its pivot slides along the edge where
// the push throws it and stays where it comes to rest, so that blasts add up (any other push only
// rocks it: moored, it slides back home on a soft spring). Knocked into the core it is used up
// there (250).

#include <deque>

#include "content/Ground.h"
#include "world/HaveSpinAttrib2.h"
#include "world/HaveVelocity.h"
#include "world/PolyLine.h"

namespace trenzel::stage5 {

using PendulumBase = HaveSpinAttrib2<HaveVelocity<PolyLine<Ground>>>;

class Pendulum : public PendulumBase {
public:
    // How one pendulum hangs and swings: a pivot on the edge, a bar of the length hanging from
    // it (down from the top edge, up from the bottom), swinging amplitude × sin(360° × frame ÷
    // period + phase) about z.
    struct Swing {
        float x;
        bool top;
        float amplitude;
        int period;
        float phase;
    };

    static constexpr float pivotY = 300.0f;
    static constexpr float length = 290.0f;
    static constexpr float halfWidth = 10.0f;
    static constexpr float pushScale = 0.8f;
    static constexpr float damping = 0.96f;
    static constexpr float spring = 0.0005f;
    static constexpr int trailPoints = 24;
    // The free end's last places, oldest first: the arc it sweeps is what the ship reads.
    static constexpr std::size_t tipPoints = 48;

    // Registers with the current game, in the group.
    Pendulum(const Swing& swing, unsigned group);

    void onUpdate(UpdateMessage* message) override;
    // A ship's push frees it of its boss.
    void onAccel(AccelMessage* message) override;
    // The bar, then its trail.
    void draw() override;

    const vesk::vector4& getPivot() const { return pivot_; }
    const vesk::vector4& getHome() const { return home_; }
    bool isKnocked() const { return knocked_; }
    // The bar's angle from hanging straight, in degrees.
    float getSwingAngle() const { return swingAngle_; }
    const std::deque<vesk::vector4>& getTipTrail() const { return tips_; }

private:
    void place();

    Swing swing_;
    vesk::vector4 home_;
    vesk::vector4 pivot_;
    float swingAngle_ = 0.0f;
    int frame_ = 0;
    bool knocked_ = false;
    std::deque<vesk::vector4> tips_;
};

} // namespace trenzel::stage5
