#pragma once
// A velocity with an acceleration, a decay and a speed limit. The template does not move the
// position: each concrete class moves by its velocity in its own update.

#include <string>

#include <boost/any.hpp>

#include "vesk/matrix44.h"
#include "vesk/vector4.h"
#include "world/DebugText.h"
#include "world/LayerBase.h"
#include "world/Message.h"

namespace trenzel {

template <class T>
class HaveVelocity : public T {
public:
    virtual void setVelocity(const vesk::vector4& v) { velocity_ = vesk::vector4(v.x, v.y, v.z, 0.0f); }
    virtual void setAcceleration(const vesk::vector4& a) { acceleration_ = vesk::vector4(a.x, a.y, a.z, 0.0f); }
    virtual void setAccelerationScale(float s) { accelerationScale_ = s; }
    virtual void setSpeedLimit(float limit) { speedLimit_ = limit; }
    virtual void setDecay(float decay) { decay_ = decay; }
    // A push from outside: under a layer it is given in world terms, so it is first turned into
    // the layer's frame.
    virtual void accelerate(const vesk::vector4& d)
    {
        vesk::vector4 local = d;
        if (LayerBase* layer = toLayerBase(this->getParent()))
            local = vesk::transformDirection(layer->getInverseMatrix(), d);
        local *= accelerationScale_;
        setVelocity(velocity_ + local);
    }
    const vesk::vector4& getVelocity() const { return velocity_; }
    const vesk::vector4& getAcceleration() const { return acceleration_; }
    float getAccelerationScale() const { return accelerationScale_; }
    float getSpeedLimit() const { return speedLimit_; }
    float getDecay() const { return decay_; }

    void onAccel(AccelMessage* message) override
    {
        T::onAccel(message);
        accelerate(message->getAcceleration());
    }
    void onUpdate(UpdateMessage* message) override
    {
        T::onUpdate(message);
        vesk::vector4 v = velocity_ + acceleration_;
        // Above the limit the speed decays towards it, never below it.
        const float speed = vesk::length(v);
        if (speed > 0.0f && speed >= speedLimit_) {
            const float decayed = speed * decay_;
            // Unit vector first: along an axis the new length is then exact.
            v = v / speed * (decayed > speedLimit_ ? decayed : speedLimit_);
        }
        setVelocity(v);
    }

    bool call(const std::string& name, const boost::any& argument) override
    {
        if (name == "setVel") {
            setVelocity(boost::any_cast<vesk::vector4>(argument));
            return true;
        }
        if (name == "setAccel") {
            setAcceleration(boost::any_cast<vesk::vector4>(argument));
            return true;
        }
        if (name == "accel") {
            accelerate(boost::any_cast<vesk::vector4>(argument));
            return true;
        }
        return T::call(name, argument);
    }

    std::string toString() override
    {
        return T::toString() + debugText("vel: %.2f, %.2f, %.2f\n", velocity_.x, velocity_.y, velocity_.z) +
               debugText("accel: %.2f, %.2f, %.2f\n", acceleration_.x, acceleration_.y, acceleration_.z);
    }

private:
    vesk::vector4 velocity_;
    vesk::vector4 acceleration_;
    float accelerationScale_ = 1.0f;
    float decay_ = 0.98f;
    float speedLimit_ = 20.0f;
};

} // namespace trenzel
