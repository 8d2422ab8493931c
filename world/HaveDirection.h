#pragma once
// A facing: the object's x axis is turned onto the direction.

#include <cmath>
#include <string>

#include <boost/any.hpp>

#include "vesk/matrix44.h"
#include "vesk/vector4.h"
#include "world/DebugText.h"

namespace trenzel {

template <class T>
class HaveDirection : public T {
public:
    virtual void setDirection(const vesk::vector4& v)
    {
        vesk::vector4 d = vesk::normalise(v);
        // Exactly along x the turn has no axis; nudge it off.
        if (std::fabs(d.x) == 1.0f) {
            d.y = 0.001f;
            d = vesk::normalise(d);
        }
        direction_ = d;
        T::setMatrixDirty();
    }
    const vesk::vector4& getDirection() const { return direction_; }

    void updateMatrix(vesk::matrix44& m) override
    {
        T::updateMatrix(m);
        // The turn about x × direction by the angle between them. The angle comes from the
        // arc tangent (an arc cosine near 1 loses the small angles), in double and rounded once,
        // so C libraries agree on the bits.
        const vesk::vector4 axis = vesk::cross(vesk::vector4(1.0f, 0.0f, 0.0f, 0.0f), direction_);
        const double sine = std::sqrt(static_cast<double>(axis.y) * axis.y + static_cast<double>(axis.z) * axis.z);
        const float degrees =
            static_cast<float>(std::atan2(sine, static_cast<double>(direction_.x)) * (180.0 / 3.14159265358979323846));
        m.rotate(degrees, axis);
    }

    bool call(const std::string& name, const boost::any& argument) override
    {
        if (name == "setDirection") {
            setDirection(boost::any_cast<vesk::vector4>(argument));
            return true;
        }
        return T::call(name, argument);
    }

    std::string toString() override
    {
        return T::toString() + debugText("dir: %.2f, %.2f, %.2f\n", direction_.x, direction_.y, direction_.z);
    }

private:
    vesk::vector4 direction_{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace trenzel
