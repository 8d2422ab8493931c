/*
 * Gives objects neutral handlers and splits destruction in two: a destroy message marks the object
 * and queues a kill, whose handler marks it killed and empties its queue. Deletion is a separate,
 * later call to release().
 */
#include "world/GameObject.h"

#include <cstdio>
#include <typeinfo>

#include "vesk/vector4.h"
#include "world/IMessageServer.h"
#include "world/Message.h"

namespace trenzel {

// Queued rather than called, because a virtual call made here would not reach the derived class's
// onConstruct.
GameObject::GameObject() { getMessageServer()->sendConstruct(nullptr, this); }

GameObject::~GameObject() = default;

void GameObject::draw() {}

bool GameObject::call(const std::string& name, const boost::any& argument)
{
    return HaveMessageQueue::call(name, argument);
}

void GameObject::onConstruct(ConstructMessage*) {}

void GameObject::onUpdate(UpdateMessage*) {}

void GameObject::onKill(KillMessage* message) { HaveMessageQueue::onKill(message); }

void GameObject::onDestroy(DestroyMessage* message)
{
    HaveMessageQueue::onDestroy(message);
    // The sender can still be read, since processMessages gives the message back only after this
    // handler returns.
    getMessageServer()->sendKill(message->getFrom(), this);
}

void GameObject::onDamage(DamageMessage*) {}

void GameObject::onCollide(CollideMessage*) {}

void GameObject::onAccel(AccelMessage*) {}

void GameObject::onCall(CallMessage* message) { HaveMessageQueue::onCall(message); }

// Requires an object made with new, and nothing may touch it afterwards.
void GameObject::release() { delete this; }

float GameObject::getDrawPriority() { return 1.0f; }

GameObject* GameObject::getParent() { return nullptr; }

unsigned GameObject::getKind() { return 0; }

std::string GameObject::toString()
{
    const vesk::vector4& p = getPosition();
    char line[128];
    // Very large coordinates are cut at 127 characters instead of overrunning the buffer.
    std::snprintf(line, sizeof line, "pos: %.2f, %.2f, %.2f\n", p.x, p.y, p.z);
    return std::string(typeid(*this).name()) + "\n" + line;
}

} // namespace trenzel
