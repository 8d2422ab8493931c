#pragma once

#include "content/stage1/Scene.h"

namespace trenzel {
class LargeCarrier;
} // namespace trenzel

namespace trenzel::stage1 {

// Eight carriers in waves, each wave waiting for the one before (or its deadline); 4800 frames.
class Scene3 : public Scene {
public:
    static constexpr int lastFrame = 4800;
    static constexpr int carrierCount = 8;
    explicit Scene3(StageBase& stage) : Scene(stage) {}

    // Carrier n (1 to 8) while it lives, else null.
    LargeCarrier* getCarrier(int n) const { return carriers_[n - 1]; }
    bool wasSpawned(int n) const { return spawned_[n - 1]; }

protected:
    void step(int frame) override;

private:
    void spawn(int n, float x, float y);
    bool gone(int n) const { return spawned_[n - 1] && !carriers_[n - 1]; }

    LargeCarrier* carriers_[carrierCount] = {};
    bool spawned_[carrierCount] = {};
    bool lastWave_ = false;
};

} // namespace trenzel::stage1
