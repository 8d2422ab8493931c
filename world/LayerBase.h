#pragma once
// A moving frame of the scene graph (kind LAYER) that objects hang under as children. It counts
// the children that hold it and kills itself when the last one lets go.

#include <string>

#include "vesk/matrix44.h"
#include "world/HavePosition.h"
#include "world/Kinds.h"

namespace trenzel {

class LayerBase : public HavePosition<ILayer> {
public:
    // Registers with the current game.
    LayerBase();

    void processMessages() override;
    std::string toString() override;

    // A child takes a hold.
    void retain();
    // A child lets go; at 0 the layer sends itself a kill. Not GameObject::release(), which
    // deletes the object.
    void releaseRef();
    int getRefCount() const { return refCount_; }
    // The inverse of getMatrix() as of the layer's last message pass.
    const vesk::matrix44& getInverseMatrix() const { return inverse_; }

private:
    int refCount_ = 0;
    vesk::matrix44 inverse_;
};

// Every layer is a LayerBase, so the layer bit is enough to tell one.
inline LayerBase* toLayerBase(GameObject* o) { return static_cast<LayerBase*>(toLayer(o)); }

} // namespace trenzel
