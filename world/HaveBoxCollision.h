#pragma once
// The object's box as its collision model, placed by the object's matrix. The model is refreshed
// after the object has handled its messages, so it is current when the collision threads read it.

#include "vesk/CollisionModel.h"

namespace trenzel {

template <class T>
class HaveBoxCollision : public T {
public:
    vesk::ICollisionModel* getCollisionModel() override { return &model_; }
    // On, the model collides as a box (type 4); off, with nothing (type 0).
    void setCollisionFlag(bool on) { model_.setEnabled(on); }
    bool getCollisionFlag() const { return model_.isEnabled(); }

    void processMessages() override
    {
        T::processMessages();
        refreshCollisionModel();
    }
    virtual void refreshCollisionModel()
    {
        // Cleans the lazy caches too: the collision threads only read.
        this->getPosition();
        model_.setMatrix(this->getMatrix());
        model_.setBox(this->getBox());
    }

private:
    vesk::BoxCollisionModel model_;
};

} // namespace trenzel
