#pragma once
// The root layer: the world frame that layers without another parent hang under. One instance per
// game, created on first request; its count starts at 1, so the children letting go never kill
// it. It goes with the other objects when the game finishes, and the next request builds a new one.

#include "vesk/matrix44.h"
#include "vesk/vector4.h"
#include "world/LayerBase.h"

namespace trenzel {

class Globals : public LayerBase {
public:
    // The current game's root layer, built (and registered) if there is none.
    static Globals* getInstance();
    ~Globals() override;

    // The origin in the first world matrix.
    const vesk::vector4& getPosition() override;
    // The first world matrix.
    const vesk::matrix44& getMatrix() override;
    // The second world matrix.
    const vesk::matrix44& getComposedMatrix();
    // The world frame outlives every destruction.
    void onDestroy(DestroyMessage* message) override;

private:
    Globals();

    vesk::vector4 position_{0.0f, 0.0f, 0.0f, 1.0f};
};

} // namespace trenzel
