#pragma once
// A separate solid that lends another object a sphere: it stands where its target stands and
// kills itself in the first update after the target is gone or killed.

#include "vesk/CollisionModel.h"
#include "vesk/matrix44.h"
#include "vesk/vector4.h"
#include "world/IMessageServer.h"

namespace trenzel {

class GameObject;
class UpdateMessage;

template <class T>
class TPointCollision : public T {
public:
    virtual void setTarget(GameObject* target)
    {
        target_ = target;
        if (target_)
            follow();
    }
    GameObject* getTarget() const { return target_; }
    virtual void setCollisionRadius(float r) { model_.setRadius(r); }
    float getCollisionRadius() const { return model_.getRadius(); }

    // The target's, or where it was last seen.
    const vesk::vector4& getPosition() override { return target_ ? target_->getPosition() : position_; }
    const vesk::matrix44& getMatrix() override { return target_ ? target_->getMatrix() : matrix_; }
    vesk::ICollisionModel* getCollisionModel() override { return &model_; }
    float getVolume() override
    {
        const float r = model_.getRadius();
        return 4.0f / 3.0f * 3.14159f * r * r * r;
    }

    void onUpdate(UpdateMessage* message) override
    {
        T::onUpdate(message);
        if (!target_ || target_->isKilled()) {
            // Forgotten now: a killed target is deleted a step later.
            target_ = nullptr;
            getMessageServer()->sendKill(nullptr, this);
            return;
        }
        follow();
    }

private:
    void follow()
    {
        matrix_ = target_->getMatrix();
        position_ = target_->getPosition();
        model_.setCenter(position_);
    }

    GameObject* target_ = nullptr;
    vesk::vector4 position_{0.0f, 0.0f, 0.0f, 1.0f};
    vesk::matrix44 matrix_;
    vesk::SimplePointCollisionModel model_;
};

} // namespace trenzel
