/*
 * Keeps pointers to pending messages and hands them, in order of arrival, to one virtual handler
 * per kind. The queue never deletes a message; clearing the in-use flag is how it gives one back,
 * whether it was handled, skipped or dropped.
 */
#include "world/HaveMessageQueue.h"

#include "world/Message.h"

namespace trenzel {

// Room for eight pending messages before the vector has to reallocate.
HaveMessageQueue::HaveMessageQueue() { messages_.reserve(8); }

HaveMessageQueue::~HaveMessageQueue()
{
    for (Message* m : messages_)
        m->setInUse(false);
}

void HaveMessageQueue::processMessages()
{
    // Local to the pass: with two destroys queued, the first is dispatched and the second only
    // given back.
    bool destroyDone = false;
    // The bound is read again for every message: handlers may queue more, and a kill empties it.
    for (std::size_t i = 0; i < messages_.size(); ++i) {
        // Copied out, since a handler that queues a message may reallocate the vector.
        Message* m = messages_[i];
        if (m->getKind() == Message::DESTROY) {
            if (destroyDone) {
                m->setInUse(false);
                continue;
            }
            destroyDone = true;
        }
        // A kill ends the pass: with four messages and the kill at index 1, the size drops to 0,
        // the index becomes 2, and the last two are never handled.
        dispatch(m);
        m->setInUse(false);
    }
    messages_.clear();
}

bool HaveMessageQueue::call(const std::string& name, const boost::any& argument)
{
    return Object::call(name, argument);
}

void HaveMessageQueue::clearMessages()
{
    for (Message* m : messages_)
        m->setInUse(false);
    messages_.clear();
}

void HaveMessageQueue::dispatch(Message* message)
{
    // The casts are unchecked, so a message's kind must match its actual class.
    switch (message->getKind()) {
    case Message::CONSTRUCT: onConstruct(static_cast<ConstructMessage*>(message)); break;
    case Message::UPDATE: onUpdate(static_cast<UpdateMessage*>(message)); break;
    case Message::KILL: onKill(static_cast<KillMessage*>(message)); break;
    case Message::DAMAGE: onDamage(static_cast<DamageMessage*>(message)); break;
    case Message::DESTROY: onDestroy(static_cast<DestroyMessage*>(message)); break;
    case Message::COLLIDE: onCollide(static_cast<CollideMessage*>(message)); break;
    case Message::ACCEL: onAccel(static_cast<AccelMessage*>(message)); break;
    case Message::CALL: onCall(static_cast<CallMessage*>(message)); break;
    default: break;
    }
}

void HaveMessageQueue::onConstruct(ConstructMessage*) {}

void HaveMessageQueue::onUpdate(UpdateMessage*) {}

void HaveMessageQueue::onKill(KillMessage*)
{
    killed_ = true;
    clearMessages();
}

// Only marks the object; queuing the kill is left to the derived class.
void HaveMessageQueue::onDestroy(DestroyMessage*) { destroyed_ = true; }

void HaveMessageQueue::onDamage(DamageMessage*) {}

void HaveMessageQueue::onCollide(CollideMessage*) {}

void HaveMessageQueue::onAccel(AccelMessage*) {}

// The result is dropped, so a name that call() does not know goes unreported here.
void HaveMessageQueue::onCall(CallMessage* message) { call(message->getName(), message->getArgument()); }

} // namespace trenzel
