#include "world/Solid.h"

#include "vesk/vector4.h"

namespace trenzel {

namespace {
unsigned lastGroup = 0; // main thread only
} // namespace

unsigned newGroup() { return ++lastGroup; }

Solid::Solid() : group_(newGroup()) {}

bool Solid::call(const std::string& name, const boost::any& argument)
{
    if (name == "setGroup") {
        setGroup(boost::any_cast<unsigned int>(argument));
        return true;
    }
    return GameObject::call(name, argument);
}

unsigned Solid::getKind() { return SOLID; }

void Solid::collide() {}

vesk::vector4 Solid::getCenter() { return getPosition(); }

unsigned Solid::getGroup() { return group_; }

void Solid::setGroup(unsigned group) { group_ = group; }

} // namespace trenzel
