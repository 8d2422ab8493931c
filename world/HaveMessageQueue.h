#pragma once
// An object with a queue of messages that it handles once per step, in the order they came.

#include <vector>

#include "world/Message.h"
#include "world/Object.h"

namespace trenzel {

class HaveMessageQueue : public Object {
public:
    HaveMessageQueue();
    // Frees the messages still queued (their pools hand them out again).
    ~HaveMessageQueue() override;

    // Handles the queue in order. Only the first destroy of a walk is handled; a kill empties
    // the queue and so ends the walk. Messages queued by the handlers join the same walk.
    void processMessages() override;
    void draw() override = 0;
    bool isKilled() override { return killed_; }
    void receive(Message* message) override
    {
        message->setInUse(true);
        messages_.push_back(message);
    }
    bool call(const std::string& name, const boost::any& argument) override;
    virtual void clearMessages();
    virtual void dispatch(Message* message);
    virtual void onConstruct(ConstructMessage* message);
    virtual void onUpdate(UpdateMessage* message);
    virtual void onKill(KillMessage* message);
    virtual void onDestroy(DestroyMessage* message);
    virtual void onDamage(DamageMessage* message);
    virtual void onCollide(CollideMessage* message);
    virtual void onAccel(AccelMessage* message);
    virtual void onCall(CallMessage* message);

    bool isDestroyed() const { return destroyed_; }
    // The messages waiting for the next processMessages.
    const std::vector<Message*>& getMessages() const { return messages_; }

protected:
    bool killed_ = false;
    bool destroyed_ = false;

private:
    std::vector<Message*> messages_;
};

} // namespace trenzel
