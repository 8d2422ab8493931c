/*
 * Keeps position, angles and scale apart and combines them into one matrix when getMatrix is next
 * called after a change. Setters only store a value and mark the matrix dirty, so several changes
 * in a step cost one rebuild. The same setters can be reached by name through call, which hands
 * unknown names to the inner template.
 */
#pragma once
// A position, a rotation by three angles (degrees about x, then y, then z) and a scale: the frame
// of sprites and effects, in place of HavePosition.

#include <string>

#include <boost/any.hpp>

#include "vesk/matrix44.h"
#include "vesk/vector4.h"

namespace trenzel {

template <class T>
class HaveTransform : public T {
public:
    const vesk::vector4& getPosition() override { return position_; }
    const vesk::matrix44& getMatrix() override
    {
        if (matrixDirty_) {
            vesk::matrix44 m;
            // Virtual, so the outermost override decides how the matrix is put together;
            // HaveSprite puts the billboard in this way. An outer template whose own part changes
            // must call setMatrixDirty, or the old matrix is returned.
            updateMatrix(m);
            matrix_ = m;
            matrixDirty_ = false;
        }
        return matrix_;
    }
    virtual void setPosition(const vesk::vector4& p)
    {
        // w is forced to 1, which marks a point. It also lets move add a d with any w: 1 + 1 would
        // give 2, and is set back to 1 here.
        position_ = vesk::vector4(p.x, p.y, p.z, 1.0f);
        matrixDirty_ = true;
    }
    virtual void move(const vesk::vector4& d) { setPosition(position_ + d); }
    virtual void setRotate(const vesk::vector4& angles)
    {
        rotation_ = angles;
        matrixDirty_ = true;
    }
    virtual void setScale(const vesk::vector4& scale)
    {
        scale_ = vesk::vector4(scale.x, scale.y, scale.z, 0.0f);
        matrixDirty_ = true;
    }
    const vesk::vector4& getRotate() const { return rotation_; }
    const vesk::vector4& getScale() const { return scale_; }
    // Translation, then rotation, then scale.
    virtual void updateMatrix(vesk::matrix44& m)
    {
        m.translate(position_);
        multiplyRotationScale(m);
    }
    // Apart from updateMatrix so that HaveSprite can multiply its billboard in between the
    // translation and this part.
    void multiplyRotationScale(vesk::matrix44& m) const
    {
        m.rotate(rotation_.x, 1.0f, 0.0f, 0.0f);
        m.rotate(rotation_.y, 0.0f, 1.0f, 0.0f);
        m.rotate(rotation_.z, 0.0f, 0.0f, 1.0f);
        m.scale(scale_);
    }
    void setMatrixDirty() { matrixDirty_ = true; }

    bool call(const std::string& name, const boost::any& argument) override
    {
        if (name == "setPosition") {
            setPosition(boost::any_cast<vesk::vector4>(argument));
            return true;
        }
        if (name == "setRotate") {
            // any_cast throws when the argument holds another type. HaveSpinAttrib and
            // HaveSpinAttrib2 pass their vector arguments inwards and keep the float ones.
            setRotate(boost::any_cast<vesk::vector4>(argument));
            return true;
        }
        if (name == "setScale") {
            setScale(boost::any_cast<vesk::vector4>(argument));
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
    vesk::vector4 rotation_;
    vesk::vector4 scale_{1.0f, 1.0f, 1.0f, 0.0f};
    vesk::matrix44 matrix_;
    bool matrixDirty_ = true;
};

} // namespace trenzel
