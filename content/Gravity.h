#pragma once
// A gravity well: for its lifetime it pulls every solid within its radius toward its centre, in
// the screen plane, with the same small pull whatever the distance. Left by gravity mines and
// missiles.

#include "vesk/vector4.h"
#include "world/HavePosition.h"
#include "world/Kinds.h"

namespace trenzel {

class Gravity : public HavePosition<IEffect> {
public:
    static constexpr int lifetime = 360;
    static constexpr float strength = 0.035f;

    // Registers with the current game.
    Gravity(const vesk::vector4& centre, float radius);

    float getRadius() const { return radius_; }
    int getFrame() const { return frame_; }
    void onUpdate(UpdateMessage* message) override;
    // "gravity.png" the size of the radius, turning, fading in over its first second.
    void draw() override;
    float getDrawPriority() override { return 5.0f; }

private:
    float radius_;
    int frame_ = 0;
};

} // namespace trenzel
