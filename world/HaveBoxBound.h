#pragma once
// A bound box: an object whose position leaves it, by any amount, kills itself in its update.

#include "vesk/Box.h"
#include "vesk/vector4.h"
#include "world/IMessageServer.h"

namespace trenzel {

class UpdateMessage;

template <class T>
class HaveBoxBound : public T {
public:
    void setBound(const vesk::Box& bound) { bound_ = bound; }
    const vesk::Box& getBound() const { return bound_; }
    bool isInBound()
    {
        const vesk::vector4& p = this->getPosition();
        const vesk::vector4& hi = bound_.maximum();
        const vesk::vector4& lo = bound_.minimum();
        return p.x <= hi.x && p.y <= hi.y && p.z <= hi.z && p.x >= lo.x && p.y >= lo.y && p.z >= lo.z;
    }

    void onUpdate(UpdateMessage* message) override
    {
        if (!isInBound())
            getMessageServer()->sendKill(nullptr, this);
        T::onUpdate(message);
    }

private:
    vesk::Box bound_{vesk::vector4(1500.0f, 1500.0f, 1500.0f, 1.0f), vesk::vector4(-1500.0f, -1500.0f, -1500.0f, 1.0f)};
};

} // namespace trenzel
