#pragma once
// The layer classes: invisible frames that enemies and effects attach to as children.

#include "world/HaveBoxBound.h"
#include "world/HaveParent.h"
#include "world/HaveSpinAttrib.h"
#include "world/LayerBase.h"

namespace trenzel {

class UpdateMessage;

using ChildLayer = HaveParent<LayerBase>;

// Hangs under the root layer unless given another parent.
class Layer : public ChildLayer {
public:
    Layer();
};

// Spins about z.
class RotLayer : public HaveSpinAttrib<Layer> {
public:
    RotLayer();
};

using ChildRotLayer = HaveSpinAttrib<ChildLayer>;

// Moves by the scroll velocity every step, turned into its parent's frame; killed outside ±2000.
class ScrolledLayer : public HaveBoxBound<Layer> {
public:
    ScrolledLayer();
    void onUpdate(UpdateMessage* message) override;
};

} // namespace trenzel
