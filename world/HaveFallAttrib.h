#pragma once
// Falling: after the velocity update the object moves by its velocity plus the scroll velocity,
// turned into its parent's frame, and settles toward the z = 0 plane.

#include "vesk/matrix44.h"
#include "vesk/vector4.h"
#include "world/HaveParent.h"
#include "world/HaveVelocity.h"
#include "world/IGame.h"

namespace trenzel {

class UpdateMessage;

template <class T>
class HaveFallAttrib : public HaveVelocity<T> {
public:
    void onUpdate(UpdateMessage* message) override
    {
        HaveVelocity<T>::onUpdate(message);
        const vesk::vector4 d = this->getVelocity() + getScrollVelocity();
        vesk::vector4 p;
        if constexpr (HasParentFrame<T>::value)
            p = this->getRelativePosition() + vesk::transformDirection(this->getParentInverseMatrix(), d);
        else
            p = this->getPosition() + d;
        p.z *= 0.98f;
        this->setPosition(p);
    }
};

} // namespace trenzel
