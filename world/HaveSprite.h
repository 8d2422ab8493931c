#pragma once
// A sprite on a transform: the game's billboard sits between the translation and the rotation,
// so the sprite faces the camera. The billboard moves with the camera, so the matrix is rebuilt
// every step.

#include <cstring>

#include "vesk/matrix44.h"
#include "world/IGame.h"

namespace trenzel {

class UpdateMessage;

template <class T>
class HaveSprite : public T {
public:
    void updateMatrix(vesk::matrix44& m) override
    {
        m.translate(this->getPosition());
        m.multiply(getGame().getBillboard());
        this->multiplyRotationScale(m);
    }
    void onUpdate(UpdateMessage* message) override
    {
        T::onUpdate(message);
        this->setMatrixDirty();
    }
    // For a drawer's batch: 16 floats, column-major.
    void copyMatrix(float* out) { std::memcpy(out, this->getMatrix().data(), 16 * sizeof(float)); }
};

} // namespace trenzel
