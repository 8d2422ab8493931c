#pragma once
// The red glare over the screen when the ship flown on this machine is hit: the ship raises it,
// it fades by 0.04 a frame, and it goes with the ship.

#include "world/HavePosition.h"
#include "world/Kinds.h"

namespace trenzel {

class DamageFlash : public HavePosition<IEffect> {
public:
    // Registers with the current game.
    explicit DamageFlash(GameObject* ship);

    // At least k; a weaker hit never lowers a stronger flash still showing.
    void raise(float k);
    float getIntensity() const { return intensity_; }
    // The ship while it lives, else null.
    GameObject* getShip();

    void onUpdate(UpdateMessage* message) override;
    void draw() override;
    float getDrawPriority() override { return 20.0f; }

private:
    unsigned shipId_;
    float intensity_ = 0.0f;
};

} // namespace trenzel
