/*
 * Builds messages in the calling thread's pools and hands each to its receiver, except that a
 * collision for a live receiver goes to the current world if there is one. A send stops at a null
 * receiver, takes a message with the common fields filled by create, adds its own fields and
 * delivers. Each thread remembers its own row of pools and looks it up again when the server's
 * generation has changed. A thread must be added before it sends, and rewind makes handled
 * messages available again.
 */
#include "world/MessageServer.h"

#include <stdexcept>
#include <tuple>
#include <type_traits>

#include "vesk/CollisionDetector.h"
#include "vesk/Thread.h"
#include "vesk/vector4.h"
#include "world/GameObject.h"
#include "world/World.h"

namespace trenzel {

namespace {
IMessageServer* installed = nullptr;

template <class Tuple, class F, std::size_t... I>
void forEachMap(Tuple& maps, F f, std::index_sequence<I...>)
{
    (f(std::get<I>(maps)), ...);
}

// Visits the maps in tuple order. callingThreadPools counts positions in that order, so they agree
// with mapIndex.
template <class Tuple, class F>
void forEachMap(Tuple& maps, F f)
{
    forEachMap(maps, f, std::make_index_sequence<std::tuple_size<Tuple>::value>());
}

// The place of the pool map of messages T among a server's maps.
template <class T, class Tuple, std::size_t I = 0>
constexpr std::size_t mapIndex()
{
    using Map = std::tuple_element_t<I, Tuple>;
    // DamageMessage gives 3, for instance. A type that no map holds runs past the end of the tuple
    // and does not compile.
    if constexpr (std::is_same_v<typename Map::mapped_type::element_type, MessagePool<T>>)
        return I;
    else
        return mapIndex<T, Tuple, I + 1>();
}

// The first value taken is 1, so a thread's fresh record, with generation 0, matches no server and
// its first send does the lookup.
std::uint64_t generations = 0;

// A message is made for every object in every step, and every collision: the calling thread's
// pools are remembered instead of being looked up by thread id each time.
constexpr std::size_t kinds = 8;
struct KnownPools {
    std::uint64_t generation = 0;
    void* pools[kinds] = {};
};
thread_local KnownPools known;
} // namespace

IMessageServer* getMessageServer() { return installed; }

// Only the pointer is kept: the server must outlive its installation, and null uninstalls it.
void setMessageServer(IMessageServer* server) { installed = server; }

MessageServer::MessageServer() { addThread(callingThread()); }

MessageServer::~MessageServer() = default;

std::uint32_t MessageServer::callingThread() { return vesk::currentThreadId(); }

void* const* MessageServer::callingThreadPools()
{
    // There is one record per thread, not per server, so a thread that alternates between two
    // servers looks its pools up at each switch.
    if (known.generation != generation_) {
        static_assert(std::tuple_size<Pools>::value == kinds);
        const std::uint32_t thread = callingThread();
        std::size_t k = 0;
        forEachMap(pools_, [&](auto& pools) {
            const auto it = pools.find(thread);
            // An unregistered thread remembers null, on which create throws. Adding the thread
            // later changes the generation, so the null does not stick.
            known.pools[k++] = it == pools.end() ? nullptr : it->second.get();
        });
        known.generation = generation_;
    }
    return known.pools;
}

template <class T>
T* MessageServer::create(GameObject* from, GameObject* to)
{
    auto* pool = static_cast<MessagePool<T>*>(callingThreadPools()[mapIndex<T, Pools>()]);
    if (!pool)
        throw std::runtime_error("MessagePool::create()");
    T* m = pool->create();
    m->from_ = from && !from->isKilled() ? from : nullptr;
    // Needs a non-null to, which the sends check first. A killed receiver is still handed the
    // message; only this field is null, and deliverCollide goes by it.
    m->to_ = to->isKilled() ? nullptr : to;
    return m;
}

void MessageServer::sendConstruct(GameObject* from, GameObject* to)
{
    if (!to)
        return;
    to->receive(create<ConstructMessage>(from, to));
}

void MessageServer::sendUpdate(GameObject* from, GameObject* to)
{
    if (!to)
        return;
    to->receive(create<UpdateMessage>(from, to));
}

void MessageServer::sendDamage(GameObject* from, GameObject* to, float amount, GameObject* source)
{
    if (!to)
        return;
    DamageMessage* m = create<DamageMessage>(from, to);
    m->amount_ = amount;
    m->source_ = source && !source->isKilled() ? source : nullptr;
    to->receive(m);
}

void MessageServer::sendDestroy(GameObject* from, GameObject* to, int flags)
{
    if (!to)
        return;
    DestroyMessage* m = create<DestroyMessage>(from, to);
    m->flags_ = flags;
    to->receive(m);
}

void MessageServer::sendKill(GameObject* from, GameObject* to)
{
    if (!to)
        return;
    to->receive(create<KillMessage>(from, to));
}

void MessageServer::sendCollide(GameObject* from, GameObject* to, const vesk::vector4& position,
                                const vesk::vector4& normal, float depth)
{
    if (!to)
        return;
    CollideMessage* m = create<CollideMessage>(from, to);
    m->position_ = position;
    m->normal_ = vesk::vector4(normal.x, normal.y, normal.z, 0);
    m->depth_ = depth;
    // A reused message still carries the values of its last use, so every field is written, even
    // one that is always 0.
    m->spare_ = 0;
    // Asks from_ rather than from, so a sender that was already killed gives 0.
    m->fromKind_ = m->from_ ? m->from_->getKind() : 0u;
    deliverCollide(m, to);
}

void MessageServer::sendCollide(GameObject* from, GameObject* to, const vesk::CollisionDetector& result)
{
    sendCollide(from, to, result.getPosition(), result.getNormal(), result.getDepth());
}

void MessageServer::deliverCollide(CollideMessage* m, GameObject* to)
{
    // A killed receiver keeps the message like any other kind until it is deleted. Killed objects
    // are not in the grid, so this never happens on a collision thread.
    World* world = World::current();
    if (m->to_ && world)
        world->pushCollideMessage(m);
    else
        to->receive(m);
}

void MessageServer::sendAccel(GameObject* from, GameObject* to, const vesk::vector4& acceleration)
{
    if (!to)
        return;
    AccelMessage* m = create<AccelMessage>(from, to);
    m->acceleration_ = acceleration;
    to->receive(m);
}

void MessageServer::sendCall(GameObject* from, GameObject* to, const std::string& name,
                             const boost::any& argument)
{
    if (!to)
        return;
    CallMessage* m = create<CallMessage>(from, to);
    // The message keeps the name and its copy of the argument until it is reused or its pool is
    // dropped, so whatever the argument owns lives that long.
    m->name_ = name;
    m->argument_ = argument;
    to->receive(m);
}

void MessageServer::addThread(std::uint32_t threadId)
{
    forEachMap(pools_, [threadId](auto& pools) {
        using Pool = typename std::decay_t<decltype(pools)>::mapped_type::element_type;
        // Adding a known thread again keeps its pool and messages, but all threads still repeat
        // their lookup.
        auto& slot = pools[threadId];
        if (!slot)
            slot = std::make_unique<Pool>();
    });
    generation_ = ++generations;
}

void MessageServer::rewind()
{
    // Moves the cursors of every thread's pools without a lock, so no other thread may be sending
    // meanwhile. Messages still in use are skipped by create.
    forEachMap(pools_, [](auto& pools) {
        for (auto& entry : pools)
            entry.second->rewind();
    });
}

void MessageServer::reset()
{
    // Frees the messages whether in use or not, so no receiver may still hold one. Threads other
    // than the caller must be added again before they send.
    forEachMap(pools_, [](auto& pools) { pools.clear(); });
    // Names a new generation too.
    addThread(callingThread());
}

} // namespace trenzel
