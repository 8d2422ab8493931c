#pragma once
// The registry of a game's objects and the parts of its step that walk them: objects are
// processed in ascending id, and collide messages reach their receivers in sender-id order.
// The game drives these parts in the order of its step.

#include <map>
#include <vector>

namespace trenzel {

class CollideMessage;
class GameObject;

class World {
public:
    // Becomes the current world; a second one raises "World::World()".
    World();
    // Finishes the world if that was not done, drops every message pool but the main thread's
    // and stops being the current world.
    virtual ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that exists now, or null.
    static World* current();

    // The world owns the object from now on.
    void registerObject(GameObject* object);
    // Null when no live object has that id.
    GameObject* findObject(unsigned id) const;
    const std::map<unsigned, GameObject*>& getObjects() const { return objects_; }

    // Queues the message on its receiver at once, or during the collision phase keeps it in the
    // calling thread's buffer until deliverCollisions.
    void pushCollideMessage(CollideMessage* message);

    // The parts of one step, in this order:
    void deliverCollisions();
    // Sends every object an update and lets it handle its queue, in ascending id; objects killed
    // on the way leave the registry.
    void walkObjects();
    // Deletes the objects killed in the previous step.
    void releaseDead();
    void collisionPhase();
    // All of the above, with the message server's rewind before the collision phase.
    void step();

    // Kills and deletes every object.
    void finish();

private:
    std::map<unsigned, GameObject*> objects_;
    std::vector<GameObject*> dead_;
    std::vector<GameObject*> prevDead_;
    // Collide messages go straight to their receivers (true) or into per-thread buffers.
    bool deliverNow_ = true;
};

} // namespace trenzel
