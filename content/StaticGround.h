#pragma once
// Terrain that stays where a script puts it in its parent's frame: a wall of a scene that turns
// and moves only with the layer it hangs under. StaticGround may start far below the field (a
// vertical stage brings its terrain up from there) and goes once it is 1000 above it.
// CoverGround is a bluish slab laid over other terrain, drawn in its own material.

#include "content/Ground.h"
#include "vesk/Material.h"

namespace trenzel {

class StaticGround : public Ground {
public:
    // Bound (−1500, −1500, −1000) to (1500, 1000, 1000).
    StaticGround();
};

class CoverGround : public Ground {
public:
    CoverGround();
    // The box in ambient (0.1, 0.1, 0.3), diffuse 0.6; the default material afterwards.
    void draw() override;
    static const vesk::Material& getCoverMaterial();
};

} // namespace trenzel
