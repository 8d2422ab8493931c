#pragma once
// A parent frame. The position the inner templates hold becomes relative to the parent; the
// world position is parent matrix × relative position, recomputed lazily. A child holds a
// reference on a parent layer, and dies with its parent: destroyed with it (debris, score) or
// killed with it, in its next update.

#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include <boost/any.hpp>

#include "vesk/matrix44.h"
#include "vesk/vector4.h"
#include "world/DebugText.h"
#include "world/IMessageServer.h"
#include "world/LayerBase.h"

namespace trenzel {

class UpdateMessage;
class KillMessage;

template <class T>
class HaveParent : public T {
public:
    virtual void computeWorldPosition(vesk::vector4& out) { out = parentMatrix_ * getRelativePosition(); }
    virtual void setParentMatrix(const vesk::matrix44& m)
    {
        parentMatrix_ = m;
        worldDirty_ = true;
        T::setMatrixDirty();
    }
    virtual const vesk::matrix44& getParentMatrix() { return parentMatrix_; }
    // A layer's own inverse (kept in step with its matrix), else the inverse of the copy.
    virtual vesk::matrix44 getParentInverseMatrix()
    {
        if (LayerBase* layer = toLayerBase(parent_))
            return layer->getInverseMatrix();
        return vesk::inverse(parentMatrix_);
    }
    virtual const vesk::vector4& getRelativePosition() { return T::getPosition(); }
    virtual void onParentDestroyed() { getMessageServer()->sendDestroy(nullptr, this, 0); }
    virtual void onParentKilled() { getMessageServer()->sendKill(nullptr, this); }
    virtual void setParent(GameObject* p)
    {
        // Take the new hold before letting go of the old one: setting the same layer again must
        // not let its count touch 0.
        if (LayerBase* layer = toLayerBase(p))
            layer->retain();
        if (LayerBase* layer = toLayerBase(parent_))
            layer->releaseRef();
        parent_ = p;
        if (p)
            setParentMatrix(p->getMatrix());
    }

    const vesk::vector4& getPosition() override
    {
        if (worldDirty_) {
            computeWorldPosition(worldPosition_);
            worldDirty_ = false;
        }
        return worldPosition_;
    }
    // Sets the relative position.
    void setPosition(const vesk::vector4& p) override
    {
        T::setPosition(p);
        worldDirty_ = true;
    }
    GameObject* getParent() override { return parent_; }
    void updateMatrix(vesk::matrix44& m) override
    {
        m.multiply(parentMatrix_);
        T::updateMatrix(m);
    }

    void onUpdate(UpdateMessage* message) override
    {
        if (parent_) {
            setParentMatrix(parent_->getMatrix());
            if (parent_->isDestroyed()) {
                onParentDestroyed();
                dropParent();
            } else if (parent_->isKilled()) {
                onParentKilled();
                dropParent();
            }
        }
        T::onUpdate(message);
    }
    // A dead child lets go of its layer, so that the layer can die when its last child does.
    void onKill(KillMessage* message) override
    {
        dropParent();
        T::onKill(message);
    }

    bool call(const std::string& name, const boost::any& argument) override
    {
        if (name == "setParent") {
            setParent(boost::any_cast<GameObject*>(argument));
            return true;
        }
        return T::call(name, argument);
    }

    std::string toString() override
    {
        const vesk::vector4& r = getRelativePosition();
        std::string text = T::toString() + debugText("relpos: %.2f, %.2f, %.2f\n", r.x, r.y, r.z);
        if (parent_)
            return text + debugText("parent: %s\n", typeid(*parent_).name());
        return text + "parent: none\n";
    }

private:
    void dropParent()
    {
        if (LayerBase* layer = toLayerBase(parent_))
            layer->releaseRef();
        parent_ = nullptr;
    }

    GameObject* parent_ = nullptr;
    vesk::matrix44 parentMatrix_;
    vesk::vector4 worldPosition_{0.0f, 0.0f, 0.0f, 1.0f};
    bool worldDirty_ = true;
};

// True for a chain with a parent frame (HaveParent somewhere in it).
template <class T, class = void>
struct HasParentFrame : std::false_type {};
template <class T>
struct HasParentFrame<T, std::void_t<decltype(std::declval<T&>().getParentInverseMatrix())>> : std::true_type {};

} // namespace trenzel
