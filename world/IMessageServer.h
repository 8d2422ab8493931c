#pragma once
// Sends the eight kinds of message. A null receiver makes a send do nothing at all; a killed
// sender is sent as none, a killed receiver still gets the message, with a null receiver field.

#include <cstdint>
#include <string>

#include <boost/any.hpp>

namespace vesk {
struct vector4;
class CollisionDetector;
} // namespace vesk

namespace trenzel {

class GameObject;

class IMessageServer {
public:
    virtual ~IMessageServer() = default;
    virtual void sendConstruct(GameObject* from, GameObject* to) = 0;
    virtual void sendUpdate(GameObject* from, GameObject* to) = 0;
    virtual void sendDamage(GameObject* from, GameObject* to, float amount, GameObject* source) = 0;
    virtual void sendDestroy(GameObject* from, GameObject* to, int flags) = 0;
    virtual void sendKill(GameObject* from, GameObject* to) = 0;
    // Collide messages go to the current world, which queues them at once or, during the
    // collision phase, keeps them in the calling thread's buffer.
    virtual void sendCollide(GameObject* from, GameObject* to, const vesk::vector4& position,
                             const vesk::vector4& normal, float depth) = 0;
    virtual void sendCollide(GameObject* from, GameObject* to, const vesk::CollisionDetector& result) = 0;
    virtual void sendAccel(GameObject* from, GameObject* to, const vesk::vector4& acceleration) = 0;
    virtual void sendCall(GameObject* from, GameObject* to, const std::string& name,
                          const boost::any& argument) = 0;
    // Gives a thread its own pools; a thread sends only after this.
    virtual void addThread(std::uint32_t threadId) = 0;
    // Lets every pool hand out its free messages again.
    virtual void rewind() = 0;
    // Drops every pool and message; only the calling thread stays registered.
    virtual void reset() = 0;
};

// The server that objects send through. The application installs its own and removes it
// before dropping it.
IMessageServer* getMessageServer();
void setMessageServer(IMessageServer* server);

} // namespace trenzel
