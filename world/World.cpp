#include "world/World.h"

#include <stdexcept>

#include "world/GameObject.h"
#include "world/IMessageServer.h"
#include "world/Message.h"

namespace trenzel {

namespace {
World* currentWorld = nullptr;
} // namespace

World::World()
{
    if (currentWorld)
        throw std::runtime_error("World::World()");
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

void World::pushCollideMessage(CollideMessage* message)
{
    if (deliverNow_) {
        message->getTo()->receive(message);
        return;
    }
    throw std::runtime_error("World::pushCollideMessage()");
}

void World::deliverCollisions() { deliverNow_ = true; }

void World::walkObjects()
{
    IMessageServer* server = getMessageServer();
    // Objects registered during the walk have larger ids, so they are processed in this walk.
    for (auto it = objects_.begin(); it != objects_.end();) {
        GameObject* o = it->second;
        server->sendUpdate(nullptr, o);
        o->processMessages();
        if (o->isKilled()) {
            dead_.push_back(o);
            it = objects_.erase(it);
        } else {
            ++it;
        }
    }
}

void World::releaseDead()
{
    for (GameObject* o : prevDead_)
        o->release();
    prevDead_.swap(dead_);
    dead_.clear();
}

void World::collisionPhase() {}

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
}

} // namespace trenzel
