#pragma once
// Tumbling: the spin axis itself turns about a second axis, by the speed every step, while the
// angle about the spin axis grows by the same speed.

#include <string>
#include <typeinfo>

#include <boost/any.hpp>

#include "vesk/matrix44.h"
#include "vesk/vector4.h"
#include "world/DebugText.h"

namespace trenzel {

class UpdateMessage;

template <class T>
class HaveSpinAttrib2 : public T {
public:
    virtual void setAxis(const vesk::vector4& v)
    {
        axis_ = vesk::normalise(v);
        T::setMatrixDirty();
    }
    virtual void setSecondAxis(const vesk::vector4& v)
    {
        secondAxis_ = vesk::normalise(v);
        turnFresh_ = false;
    }
    virtual void setRotate(float degrees)
    {
        angle_ = degrees;
        T::setMatrixDirty();
    }
    virtual void setRotateSpeed(float degrees)
    {
        speed_ = degrees;
        turnFresh_ = false;
    }
    const vesk::vector4& getAxis() const { return axis_; }
    const vesk::vector4& getSecondAxis() const { return secondAxis_; }
    float getRotate() const { return angle_; }
    float getRotateSpeed() const { return speed_; }

    void onUpdate(UpdateMessage* message) override
    {
        T::onUpdate(message);
        // The turn stays the same from step to step; a piece of debris would otherwise take a sine
        // and a cosine for it every step.
        if (!turnFresh_) {
            turn_ = vesk::rotationMatrix(speed_, secondAxis_.x, secondAxis_.y, secondAxis_.z);
            turnFresh_ = true;
        }
        axis_ = vesk::transformDirection(turn_, axis_);
        angle_ += speed_;
        T::setMatrixDirty();
    }
    // The translation to the (world) position, then the spin: the inner templates' frames are
    // not multiplied in.
    void updateMatrix(vesk::matrix44& m) override
    {
        m.translate(this->getPosition());
        m.rotate(angle_, axis_);
    }

    bool call(const std::string& name, const boost::any& argument) override
    {
        if (name == "setAxis") {
            setAxis(boost::any_cast<vesk::vector4>(argument));
            return true;
        }
        if (name == "setRotate") {
            if (argument.type() == typeid(vesk::vector4))
                return T::call(name, argument);
            setRotate(boost::any_cast<float>(argument));
            return true;
        }
        if (name == "setRotateSpeed") {
            setRotateSpeed(boost::any_cast<float>(argument));
            return true;
        }
        return T::call(name, argument);
    }

    std::string toString() override
    {
        return T::toString() + debugText("axis: %.2f, %.2f, %.2f\n", axis_.x, axis_.y, axis_.z) +
               debugText("axis2: %.2f, %.2f, %.2f\n", secondAxis_.x, secondAxis_.y, secondAxis_.z) +
               debugText("rot: %.2f\n", angle_) + debugText("rotspeed: %.2f\n", speed_);
    }

private:
    vesk::vector4 axis_{0.0f, 0.0f, 1.0f, 0.0f};
    vesk::vector4 secondAxis_{0.0f, 1.0f, 0.0f, 0.0f};
    float angle_ = 0.0f;
    float speed_ = 0.0f;
    // rotationMatrix(speed_, secondAxis_) while turnFresh_.
    vesk::matrix44 turn_;
    bool turnFresh_ = false;
};

} // namespace trenzel
