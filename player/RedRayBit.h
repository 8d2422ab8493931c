#pragma once
// A boss core's emitter of red rays: it glides to its goal like a LaserBit, then releases a fan
// of fifteen RedRays at the nearest ship, leaves a small red ring and goes.

#include "vesk/vector4.h"
#include "world/HaveDirection.h"
#include "world/HavePosition.h"
#include "world/Kinds.h"

namespace trenzel {

class RedRayBit : public HaveDirection<HavePosition<IEffect>> {
public:
    static constexpr int travelFrames = 20;
    static constexpr int fanSize = 15;

    // Registers with the game.
    RedRayBit(const vesk::vector4& start, const vesk::vector4& goal, GameObject* core);

    void onUpdate(UpdateMessage* message) override;
    void draw() override;
    float getDrawPriority() override { return 1.1f; }

    GameObject* getCore() const { return core_; }
    int getFrame() const { return frame_; }

private:
    void fire();

    GameObject* core_;
    vesk::vector4 start_;
    vesk::vector4 goal_;
    int travel_ = travelFrames;
    int frame_ = 0;
};

} // namespace trenzel
