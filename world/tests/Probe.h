#pragma once
// Concrete objects for the world's tests: they record what they handled.

#include <string>
#include <vector>

#include "vesk/matrix44.h"
#include "vesk/vector4.h"
#include "world/Kinds.h"
#include "world/Message.h"

namespace trenzel::test {

// Makes any object root concrete; logs the kinds of the messages it handled.
template <class Base>
class Probe : public Base {
public:
    const vesk::vector4& getPosition() override { return position_; }
    const vesk::matrix44& getMatrix() override { return matrix_; }
    void dispatch(Message* m) override
    {
        handled_.push_back(m->getKind());
        senders_.push_back(m->getFrom());
        Base::dispatch(m);
    }

    vesk::vector4 position_{0, 0, 0, 1};
    vesk::matrix44 matrix_;
    std::vector<int> handled_;
    std::vector<GameObject*> senders_;
};

template <class Base>
class SolidProbe : public Probe<Base> {
public:
    vesk::ICollisionModel* getCollisionModel() override { return nullptr; }
    float getVolume() override { return 1; }
};

using Thing = Probe<GameObject>;

} // namespace trenzel::test
