#pragma once
// A controller: the object does its own handling of every message and passes it on to the
// controller, which carries the object's behaviour. Call names no template of the object knows
// are offered to the controller. A controller may replace itself from its handlers, so each
// forward holds its own reference.

#include <string>
#include <typeinfo>

#include <boost/any.hpp>

#include "vesk/Object.h"
#include "world/DebugText.h"
#include "world/IControler.h"
#include "world/Message.h"

namespace trenzel {

template <class T>
class HaveControler : public T {
public:
    // Binds the controller to this object first, so a controller of the wrong class raises and
    // the old one stays.
    virtual void setControler(IControler* controler)
    {
        if (controler)
            controler->setObject(this);
        controler_ = vesk::Ref<IControler>(controler);
    }
    IControler* getControler() const { return controler_.get(); }

    void onConstruct(ConstructMessage* m) override
    {
        T::onConstruct(m);
        if (vesk::Ref<IControler> c = controler_)
            c->onConstruct(m);
    }
    void onUpdate(UpdateMessage* m) override
    {
        T::onUpdate(m);
        if (vesk::Ref<IControler> c = controler_)
            c->onUpdate(m);
    }
    // The controller hears of the kill while the object is still whole; then the object lets
    // go of it and does its own kill.
    void onKill(KillMessage* m) override
    {
        if (controler_) {
            vesk::Ref<IControler> c = controler_;
            c->onKill(m);
            controler_.reset();
        }
        T::onKill(m);
    }
    void onDestroy(DestroyMessage* m) override
    {
        T::onDestroy(m);
        if (vesk::Ref<IControler> c = controler_)
            c->onDestroy(m);
    }
    void onDamage(DamageMessage* m) override
    {
        T::onDamage(m);
        if (vesk::Ref<IControler> c = controler_)
            c->onDamage(m);
    }
    void onCollide(CollideMessage* m) override
    {
        T::onCollide(m);
        if (vesk::Ref<IControler> c = controler_)
            c->onCollide(m);
    }
    void onAccel(AccelMessage* m) override
    {
        T::onAccel(m);
        if (vesk::Ref<IControler> c = controler_)
            c->onAccel(m);
    }
    void onCall(CallMessage* m) override
    {
        T::onCall(m);
        if (vesk::Ref<IControler> c = controler_)
            c->onCall(m);
    }
    bool call(const std::string& name, const boost::any& argument) override
    {
        if (T::call(name, argument))
            return true;
        vesk::Ref<IControler> c = controler_;
        return c && c->call(name, argument);
    }
    void draw() override
    {
        T::draw();
        if (vesk::Ref<IControler> c = controler_)
            c->draw();
    }

    std::string toString() override
    {
        if (controler_) {
            IControler& c = *controler_;
            return T::toString() + debugText("controler: %s\n", typeid(c).name());
        }
        return T::toString() + "controler: none\n";
    }

private:
    vesk::Ref<IControler> controler_;
};

} // namespace trenzel
