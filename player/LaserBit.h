#pragma once
// The emitter that announces an enemy beam: it glides from its start to its goal, fires a
// Laser along its facing 30 frames after arriving, tells the beam to fade 80 frames later and
// goes when its owner or its beam is gone.

#include "vesk/vector4.h"
#include "world/HaveDirection.h"
#include "world/HavePosition.h"
#include "world/Kinds.h"

namespace trenzel {

class Laser;

class LaserBit : public HaveDirection<HavePosition<IEffect>> {
public:
    // Registers with the game.
    LaserBit(const vesk::vector4& start, const vesk::vector4& goal, GameObject* owner, int travel = 20);

    void onUpdate(UpdateMessage* message) override;
    void draw() override;
    float getDrawPriority() override { return 1.1f; }

    GameObject* getOwner() const { return owner_; }
    Laser* getLaser() const { return laser_; }
    int getFrame() const { return frame_; }
    int getTravel() const { return travel_; }

private:
    GameObject* owner_;
    vesk::vector4 start_;
    vesk::vector4 goal_;
    int travel_;
    int frame_ = 0;
    Laser* laser_ = nullptr;
};

} // namespace trenzel
