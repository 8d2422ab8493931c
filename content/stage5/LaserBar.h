#pragma once
// The last boss's laser bars: spinning solid bars of blue light that it throws at the ship in its
// second phase. Like the pendulums they spare their boss until a ship's blast turns one: it then
// takes a group of its own and flies where the push sends it; thrown back into the core it is
// used up there (200). A bar that leaves the field is gone.

#include "content/Ground.h"
#include "world/HaveSpinAttrib.h"
#include "world/HaveVelocity.h"

namespace trenzel::stage5 {

using LaserBarBase = HaveSpinAttrib<HaveVelocity<Ground>>;

class LaserBar : public LaserBarBase {
public:
    static constexpr float halfLength = 70.0f;
    static constexpr float halfWidth = 6.0f;
    static constexpr float speed = 1.6f;
    static constexpr float spin = 2.0f;
    // A push counts this much; the speed it gives dies away to the bar's own.
    static constexpr float pushScale = 0.6f;
    static constexpr float decay = 0.985f;
    static constexpr float offScreen = 120.0f;

    // Registers with the current game at p, flying along the velocity, in the group.
    LaserBar(const vesk::vector4& p, const vesk::vector4& velocity, unsigned group);

    void onUpdate(UpdateMessage* message) override;
    void onAccel(AccelMessage* message) override;
    void draw() override;

    bool isKnocked() const { return knocked_; }
    int getFrame() const { return frame_; }

private:
    int frame_ = 0;
    bool knocked_ = false;
};

} // namespace trenzel::stage5
