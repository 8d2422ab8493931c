#pragma once
// Terrain that travels: each frame it moves by its velocity plus the world's scroll, both in
// world terms whatever layer it hangs under, and settles toward the z = 0 plane. With no
// velocity it rides the scroll through the field (up it, in a vertical stage); a script gives it
// a velocity or an acceleration ("setVel", "setAccel") to make it slide or fall. Blasts do not
// shove terrain.

#include "content/Ground.h"
#include "world/HaveFallAttrib.h"

namespace trenzel {

class DynamicGround : public HaveFallAttrib<Ground> {
public:
    using Base = HaveFallAttrib<Ground>;

    DynamicGround();
    void onAccel(AccelMessage*) override {}
};

} // namespace trenzel
