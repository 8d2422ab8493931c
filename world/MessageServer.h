#pragma once
// Hands out messages from per-kind, per-thread pools, so threads never share a pool and a steady
// game allocates no messages.

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

#include "world/IMessageServer.h"
#include "world/Message.h"
#include "world/MessagePool.h"
#include "vesk/RefCounter.h"

namespace trenzel {

class MessageServer : public IMessageServer, public RefCounter {
public:
    // The calling thread is registered.
    MessageServer();
    ~MessageServer() override;

    void sendConstruct(GameObject* from, GameObject* to) override;
    void sendUpdate(GameObject* from, GameObject* to) override;
    void sendDamage(GameObject* from, GameObject* to, float amount, GameObject* source) override;
    void sendDestroy(GameObject* from, GameObject* to, int flags) override;
    void sendKill(GameObject* from, GameObject* to) override;
    void sendCollide(GameObject* from, GameObject* to, const vesk::vector4& position,
                     const vesk::vector4& normal, float depth) override;
    void sendCollide(GameObject* from, GameObject* to, const vesk::CollisionDetector& result) override;
    void sendAccel(GameObject* from, GameObject* to, const vesk::vector4& acceleration) override;
    void sendCall(GameObject* from, GameObject* to, const std::string& name,
                  const boost::any& argument) override;
    void addThread(std::uint32_t threadId) override;
    void rewind() override;
    void reset() override;

    // Messages of kind T that the calling thread's pool holds (0 when not registered).
    template <class T>
    std::size_t getPoolSize() const
    {
        auto& pools = std::get<PoolMap<T>>(pools_);
        auto it = pools.find(callingThread());
        return it == pools.end() ? 0 : it->second->size();
    }

private:
    template <class T>
    using PoolMap = std::map<std::uint32_t, std::unique_ptr<MessagePool<T>>>;

    static std::uint32_t callingThread();
    // Takes a message of kind T for the calling thread and fills the common fields.
    template <class T>
    T* create(GameObject* from, GameObject* to);
    void deliverCollide(CollideMessage* message, GameObject* to);
    // The calling thread's pools, looked up again after every change of the maps.
    void* const* callingThreadPools();

    // Only addThread and reset change the maps, on the main thread while no other thread sends.
    using Pools = std::tuple<PoolMap<ConstructMessage>, PoolMap<UpdateMessage>, PoolMap<KillMessage>,
                             PoolMap<DamageMessage>, PoolMap<DestroyMessage>, PoolMap<CollideMessage>,
                             PoolMap<AccelMessage>, PoolMap<CallMessage>>;
    Pools pools_;
    // Taken anew, from a count over all servers, whenever the maps change: a thread's remembered
    // pools are then never those of an earlier state or of an earlier server at this address.
    std::uint64_t generation_ = 0;
};

} // namespace trenzel
