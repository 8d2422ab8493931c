#pragma once
// A position and the object's matrix, rebuilt lazily: every setter of the chain marks it dirty and
// getMatrix() multiplies each template's part in, innermost first, through updateMatrix.

#include <string>

#include <boost/any.hpp>

#include "vesk/matrix44.h"
#include "vesk/vector4.h"

namespace trenzel {

template <class T>
class HavePosition : public T {
public:
    const vesk::vector4& getPosition() override { return position_; }
    const vesk::matrix44& getMatrix() override
    {
        if (matrixDirty_) {
            vesk::matrix44 m;
            updateMatrix(m);
            matrix_ = m;
            matrixDirty_ = false;
        }
        return matrix_;
    }
    virtual void setPosition(const vesk::vector4& p)
    {
        position_ = vesk::vector4(p.x, p.y, p.z, 1.0f);
        matrixDirty_ = true;
    }
    // Adds to the position this template holds (a child's relative position).
    virtual void move(const vesk::vector4& d) { setPosition(position_ + d); }
    // Multiplies the translation to the position into m.
    virtual void updateMatrix(vesk::matrix44& m) { m.translate(position_); }
    void setMatrixDirty() { matrixDirty_ = true; }

    bool call(const std::string& name, const boost::any& argument) override
    {
        if (name == "setPosition") {
            setPosition(boost::any_cast<vesk::vector4>(argument));
            return true;
        }
        if (name == "move") {
            move(boost::any_cast<vesk::vector4>(argument));
            return true;
        }
        return T::call(name, argument);
    }

private:
    vesk::vector4 position_{0.0f, 0.0f, 0.0f, 1.0f};
    vesk::matrix44 matrix_;
    bool matrixDirty_ = true;
};

} // namespace trenzel
