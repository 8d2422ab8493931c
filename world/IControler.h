#pragma once
// A behaviour attached to an object: it is told of every message the object handles and may
// answer calls by name the object does not know. Counted: the object holds it.

#include <string>

#include <boost/any.hpp>

#include "vesk/RefCounter.h"

namespace trenzel {

class GameObject;
class ConstructMessage;
class UpdateMessage;
class KillMessage;
class DestroyMessage;
class DamageMessage;
class CollideMessage;
class AccelMessage;
class CallMessage;

class IControler : public RefCounter {
public:
    ~IControler() override = default;
    virtual void setObject(GameObject*) {}
    virtual void draw() {}
    virtual void onConstruct(ConstructMessage*) {}
    virtual void onUpdate(UpdateMessage*) {}
    virtual void onKill(KillMessage*) {}
    virtual void onDestroy(DestroyMessage*) {}
    virtual void onDamage(DamageMessage*) {}
    virtual void onCollide(CollideMessage*) {}
    virtual void onAccel(AccelMessage*) {}
    virtual void onCall(CallMessage*) {}
    virtual bool call(const std::string&, const boost::any&) { return false; }
};

} // namespace trenzel
