#pragma once
// Stage 4's shaft before the boss: the world turns to scroll downwards (0, −0.4, 0), so the ship
// rises through the open hall. Turtles slide in from the sides by turns and sink at half the
// scroll, their forts taking aim before each shot; fighters drop in pairs between them. Turtles
// come while the travel in y is above −800 (one every 200); from there the shaft is quiet until
// the travel falls below −1100 and the scene ends (2751 frames).

#include "content/stage4/Scene.h"

namespace trenzel::stage4 {

class Scene4 : public LeftScrollScene {
public:
    static const vesk::vector4 scroll;
    static constexpr float turtlesUntil = -800.0f;
    static constexpr float endBelow = -1100.0f;
    static constexpr float turtlePitch = 200.0f;
    // Where a turtle starts; it slides 450 in towards the middle.
    static constexpr float turtleX = 700.0f;
    static constexpr float turtleY = 170.0f;

    explicit Scene4(StageBase& stage) : LeftScrollScene(stage, scroll) {}
    int getTurtles() const { return turtles_; }

protected:
    void script(int frame) override;

private:
    // True on the frame the travel in y first falls to −d or below.
    bool fallen(float d) const;

    float previous_ = 0;
    int turtles_ = 0;
};

} // namespace trenzel::stage4
