#pragma once
// A rotation about an axis, in degrees, advanced by a speed every step. Building one draws the
// axis from the game's generator: three numbers, so lockstep machines stay in step only if they
// build the same objects.

#include <string>
#include <typeinfo>

#include <boost/any.hpp>

#include "vesk/matrix44.h"
#include "vesk/vector4.h"
#include "world/DebugText.h"
#include "world/IGame.h"

namespace trenzel {

class UpdateMessage;

template <class T>
class HaveSpinAttrib : public T {
public:
    HaveSpinAttrib()
    {
        // Three separate statements: the draws must come in this order.
        const float r1 = signedRandom();
        const float r2 = signedRandom();
        const float r3 = signedRandom();
        axis_ = vesk::vector4(r3, r2, r1, 0.0f);
    }

    virtual void setAxis(const vesk::vector4& v)
    {
        axis_ = vesk::normalise(v);
        T::setMatrixDirty();
    }
    virtual void setRotate(float degrees)
    {
        angle_ = degrees;
        T::setMatrixDirty();
    }
    virtual void setRotateSpeed(float degrees) { speed_ = degrees; }
    virtual void rotate(float degrees) { setRotate(angle_ + degrees); }
    const vesk::vector4& getAxis() const { return axis_; }
    float getRotate() const { return angle_; }
    float getRotateSpeed() const { return speed_; }

    void onUpdate(UpdateMessage* message) override
    {
        T::onUpdate(message);
        rotate(speed_);
    }
    void updateMatrix(vesk::matrix44& m) override
    {
        T::updateMatrix(m);
        m.rotate(angle_, axis_);
    }

    bool call(const std::string& name, const boost::any& argument) override
    {
        if (name == "setAxis") {
            setAxis(boost::any_cast<vesk::vector4>(argument));
            return true;
        }
        if (name == "setRotate") {
            // A vector is the transform template's rotation, further in.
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
               debugText("rot: %.2f\n", angle_) + debugText("rotspeed: %.2f\n", speed_);
    }

private:
    vesk::vector4 axis_;
    float angle_ = 0.0f;
    float speed_ = 0.0f;
};

} // namespace trenzel
