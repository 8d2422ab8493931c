#pragma once
// A part of a larger body that takes no damage of its own: every hit goes on to its parent, and
// the parent's life is reported as the part's.

#include "world/IMessageServer.h"
#include "world/Message.h"

namespace trenzel {

template <class T>
class HaveMarunageAttrib : public T {
public:
    void onDamage(DamageMessage* message) override
    {
        getMessageServer()->sendDamage(message->getFrom(), this->getParent(), message->getAmount(), nullptr);
    }
    // The parent is a part of the same family; without one the part reports its own life.
    float getLife() override
    {
        if (T* parent = dynamic_cast<T*>(this->getParent()))
            return parent->getLife();
        return T::getLife();
    }
};

} // namespace trenzel
