#include "world/World.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <stdexcept>

#include "vesk/CollisionModel.h"
#include "vesk/Thread.h"
#include "world/CollisionThread.h"
#include "world/IMessageServer.h"
#include "world/Kinds.h"
#include "world/Message.h"

namespace trenzel {

namespace {
World* currentWorld = nullptr;

const vesk::vector4 gridMinimum(-1500, -1500, -1500, 1);
const vesk::vector4 gridMaximum(1500, 1500, 1500, 1);

bool byId(const GameObject* a, const GameObject* b) { return a->getId() < b->getId(); }

unsigned senderId(const CollideMessage* m) { return m->getFrom() ? m->getFrom()->getId() : 0; }
} // namespace

World::World(int threads) : grid_(100, 100, 1)
{
    IMessageServer* server = getMessageServer();
    if (currentWorld || !server)
        throw std::runtime_error("World::World()");
    grid_.setBounds(gridMinimum, gridMaximum);
    candidates_[vesk::currentThreadId()];
    for (int i = 1; i < std::min(threads, 8); ++i) {
        auto thread = std::make_unique<CollisionThread>();
        const std::uint32_t id = thread->getId();
        server->addThread(id);
        grid_.registerThread(id);
        candidates_[id];
        threadMap_[id] = std::move(thread);
    }
    for (auto& entry : threadMap_)
        threads_.push_back(entry.second.get());
    currentWorld = this;
}

World::~World()
{
    finish();
    if (IMessageServer* server = getMessageServer())
        server->reset();
    currentWorld = nullptr;
}

World* World::current() { return currentWorld; }

void World::registerObject(GameObject* object) { objects_[object->getId()] = object; }

GameObject* World::findObject(unsigned id) const
{
    auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : it->second;
}

const std::vector<GameObject*>& World::getSolidsNear(const vesk::Box& box, unsigned id)
{
    Grid::Iterator& cells = grid_.query(box);
    auto buffer = candidates_.find(vesk::currentThreadId());
    if (buffer == candidates_.end())
        throw std::runtime_error("World::getSolidsNear()");
    std::vector<GameObject*>& found = buffer->second;
    found.clear();
    GameObject* o;
    while (cells.next(o))
        if (o->getId() > id)
            found.push_back(o);
    // An object sits in every cell its box touches; sorting first makes the copies neighbours.
    std::sort(found.begin(), found.end(), byId);
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

const std::vector<GameObject*>& World::getSolidsNear(const vesk::vector4& center, float radius, unsigned id)
{
    const vesk::vector4 r(radius, radius, radius, 0);
    return getSolidsNear(vesk::Box(center + r, center - r), id);
}

void World::pushCollideMessage(CollideMessage* message)
{
    if (deliverNow_) {
        message->getTo()->receive(message);
        return;
    }
    auto thread = threadMap_.find(vesk::currentThreadId());
    if (thread == threadMap_.end())
        throw std::runtime_error("World::pushCollideMessage()");
    thread->second->getBuffer().push_back(message);
}

void World::deliverCollisions()
{
    std::exception_ptr failure;
    for (CollisionThread* t : threads_) {
        try {
            t->wait();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    deliverNow_ = true;
    // A receiver gets at most one message per sender, so ordering by sender makes every queue
    // independent of how the solids were dealt out. One thread worked in id order already.
    merged_.clear();
    for (CollisionThread* t : threads_) {
        std::vector<CollideMessage*>& buffer = t->getBuffer();
        merged_.insert(merged_.end(), buffer.begin(), buffer.end());
        buffer.clear();
    }
    if (threads_.size() >= 2) {
        // Sender id above, merge position below: a plain sort of the keys is the stable sort by
        // sender, without chasing pointers in every comparison.
        order_.clear();
        for (std::size_t i = 0; i < merged_.size(); ++i)
            order_.push_back(static_cast<std::uint64_t>(senderId(merged_[i])) << 32 | i);
        std::sort(order_.begin(), order_.end());
        for (std::uint64_t key : order_) {
            CollideMessage* m = merged_[static_cast<std::uint32_t>(key)];
            m->getTo()->receive(m);
        }
    } else {
        for (CollideMessage* m : merged_)
            m->getTo()->receive(m);
    }
    merged_.clear();
    if (failure)
        std::rethrow_exception(failure);
}

void World::insertIntoGrid(Solid* solid)
{
    vesk::ICollisionModel* model = solid->getCollisionModel();
    if (!model)
        return;
    const vesk::Box& box = model->getBoundingBox();
    grid_.insert(solid, box);
    gridBoxes_[solid->getId()] = box;
}

void World::removeFromGrid(Solid* solid)
{
    auto it = gridBoxes_.find(solid->getId());
    if (it == gridBoxes_.end())
        return;
    grid_.remove(solid, it->second);
    gridBoxes_.erase(it);
}

void World::walkObjects()
{
    using Clock = std::chrono::steady_clock;
    IMessageServer* server = getMessageServer();
    // Objects registered during the walk have larger ids, so they are processed in this walk.
    for (auto it = objects_.begin(); it != objects_.end();) {
        GameObject* o = it->second;
        Solid* solid = toSolid(o);
        if (solid) {
            if (gridTime_) {
                const Clock::time_point t = Clock::now();
                removeFromGrid(solid);
                *gridTime_ += std::chrono::duration<double>(Clock::now() - t).count();
            } else {
                removeFromGrid(solid);
            }
        }
        server->sendUpdate(nullptr, o);
        o->processMessages();
        if (o->isKilled()) {
            dead_.push_back(o);
            it = objects_.erase(it);
            continue;
        }
        if (solid) {
            if (gridTime_) {
                const Clock::time_point t = Clock::now();
                insertIntoGrid(solid);
                *gridTime_ += std::chrono::duration<double>(Clock::now() - t).count();
            } else {
                insertIntoGrid(solid);
            }
        }
        ++it;
    }
}

void World::releaseDead()
{
    for (GameObject* o : prevDead_)
        o->release();
    prevDead_.swap(dead_);
    dead_.clear();
}

void World::collisionPhase()
{
    if (threads_.empty()) {
        // deliverNow stays set: the messages are queued now and handled in the next walk.
        for (auto& entry : objects_)
            if (Solid* s = toSolid(entry.second))
                s->collide();
        return;
    }
    std::size_t k = 0;
    for (auto& entry : objects_)
        if (Solid* s = toSolid(entry.second))
            threads_[k++ % threads_.size()]->addWork(s);
    deliverNow_ = false;
    for (CollisionThread* t : threads_)
        t->start();
}

void World::step()
{
    deliverCollisions();
    walkObjects();
    releaseDead();
    getMessageServer()->rewind();
    collisionPhase();
}

void World::finish()
{
    // Every thread ends its current work before any is joined and destroyed: while they work,
    // the others still look themselves up in the thread map. What they buffered is dropped
    // (those messages were never queued, so their pools take them back).
    for (CollisionThread* t : threads_) {
        try {
            t->wait();
        } catch (...) {
            // The game is ending; a failure of its last collision phase changes nothing.
        }
    }
    threads_.clear();
    threadMap_.clear();
    deliverNow_ = true;
    IMessageServer* server = getMessageServer();
    for (auto& entry : objects_) {
        server->sendKill(nullptr, entry.second);
        entry.second->processMessages();
    }
    for (GameObject* o : prevDead_)
        o->release();
    for (GameObject* o : dead_)
        o->release();
    for (auto& entry : objects_)
        entry.second->release();
    prevDead_.clear();
    dead_.clear();
    objects_.clear();
    gridBoxes_.clear();
    grid_.setBounds(gridMinimum, gridMaximum);
}

} // namespace trenzel
