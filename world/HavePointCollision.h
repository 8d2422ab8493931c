#pragma once
// A sphere at the object's position as its collision model, moved after the object has handled
// its messages.

#include "vesk/CollisionModel.h"
#include "vesk/vector4.h"

namespace trenzel {

template <class T>
class HavePointCollision : public T {
public:
    virtual void setCollisionRadius(float r) { model_.setRadius(r); }
    float getCollisionRadius() const { return model_.getRadius(); }
    vesk::ICollisionModel* getCollisionModel() override { return &model_; }
    float getVolume() override
    {
        const float r = model_.getRadius();
        return 4.0f / 3.0f * 3.14159f * r * r * r;
    }
    vesk::vector4 getCenter() override { return model_.getCenter(); }

    void processMessages() override
    {
        T::processMessages();
        // Cleans the lazy caches too: the collision threads only read.
        if (matrixReadWhileColliding())
            this->getMatrix();
        model_.setCenter(this->getPosition());
    }

protected:
    // False for an object whose matrix nothing reads in the collision phase but the draw on the
    // main thread: it is then made only when read, which for a tumbling piece saves a sine and a
    // cosine in most steps.
    virtual bool matrixReadWhileColliding() { return true; }

private:
    vesk::SimplePointCollisionModel model_;
};

} // namespace trenzel
