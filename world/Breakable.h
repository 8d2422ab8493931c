#pragma once
// Life that damage wears down, and the rule every breakable body shares: while it has life, a
// hit takes the amount off (takeDamage), and the hit that brings it to 0 or below sends the body
// its Destroy, credited to whoever getDamageCredit names (by default the hit's sender). Outer
// templates refine both: the hit flash counts the damage of the frame, enemies credit the last
// ship that hit them in the frame. IBreakable lets code that only holds a game object read the
// life (a weapon asking whether its core still stands, the headless state hash).

#include <string>

#include <boost/any.hpp>

#include "world/DebugText.h"
#include "world/IMessageServer.h"
#include "world/Message.h"

namespace trenzel {

class GameObject;

class IBreakable {
public:
    virtual ~IBreakable() = default;
    virtual float getLife() const = 0;
};

template <class T>
class Breakable : public T, public IBreakable {
public:
    // Outer templates may report another life (a part reports its parent's).
    virtual float getLife() { return life_; }
    float getLife() const override { return const_cast<Breakable*>(this)->getLife(); }
    virtual void setLife(float life) { life_ = life; }
    virtual void takeDamage(float amount) { setLife(getLife() - amount); }
    virtual GameObject* getDamageCredit(DamageMessage* message) { return message->getFrom(); }

    // A body already at 0 or below takes no more: it was destroyed by the hit that got it there.
    void onDamage(DamageMessage* message) override
    {
        T::onDamage(message);
        if (!(getLife() > 0.0f))
            return;
        takeDamage(message->getAmount());
        if (!(getLife() > 0.0f))
            getMessageServer()->sendDestroy(getDamageCredit(message), this, DestroyMessage::NORMAL);
    }

    bool call(const std::string& name, const boost::any& argument) override
    {
        if (name == "setLife") {
            setLife(boost::any_cast<float>(argument));
            return true;
        }
        return T::call(name, argument);
    }

    std::string toString() override { return T::toString() + debugText("life: %.2f\n", life_); }

private:
    float life_ = 1.0f;
};

} // namespace trenzel
