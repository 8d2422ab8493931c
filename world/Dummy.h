#pragma once
// The root for sub-objects that are not game objects (used as Dummy<RefCounter>): no id, no queue,
// never registered. It offers the operations the attribute templates build on, so a stack such as
// Box<HavePosition<Dummy<RefCounter>>> keeps its fields and behaviour; the owner calls update()
// and draw() itself.

#include <cstdio>
#include <string>
#include <typeinfo>

#include <boost/any.hpp>

#include "vesk/matrix44.h"
#include "vesk/vector4.h"

namespace trenzel {

class GameObject;
class ConstructMessage;
class UpdateMessage;
class AccelMessage;

template <class T>
class Dummy : public T {
public:
    // One step of the templates' updates; they never read the message.
    void update() { onUpdate(nullptr); }

    virtual void draw() {}
    virtual bool call(const std::string&, const boost::any&) { return false; }
    virtual void onConstruct(ConstructMessage*) {}
    virtual void onUpdate(UpdateMessage*) {}
    virtual void onAccel(AccelMessage*) {}
    virtual float getDrawPriority() { return 1.0f; }
    virtual const vesk::vector4& getPosition() = 0;
    virtual const vesk::matrix44& getMatrix() = 0;
    virtual GameObject* getParent() { return nullptr; }
    virtual unsigned getKind() { return 0; }
    virtual std::string toString()
    {
        const vesk::vector4& p = getPosition();
        char line[128];
        std::snprintf(line, sizeof line, "pos: %.2f, %.2f, %.2f\n", p.x, p.y, p.z);
        return std::string(typeid(*this).name()) + "\n" + line;
    }
};

} // namespace trenzel
