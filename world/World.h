#pragma once
// The registry of a game's objects, its spatial grid and its collision threads, and the parts of
// the step that walk them. Objects are processed in ascending id and collide messages reach their
// receivers in sender-id order, so a step gives the same result with any number of threads.
// The game drives these parts in the order of its step.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "vesk/Box.h"
#include "vesk/grid_structure3.h"
#include "world/CollisionIndex.h"

namespace trenzel {

class CollideMessage;
class CollisionThread;
class CollisionWork;
class GameObject;
class SharedPhase;
class Solid;

class World {
public:
    // An object with its id beside it. Grid cells hold these, so a query filters and orders its
    // finds without reading the objects, which are cold in the cache; the walk's list too.
    struct ObjectEntry {
        unsigned id;
        // In the grid, the solid's place among the boxes of solids_'s snapshot (unused in the
        // walk's list).
        std::uint32_t slot;
        GameObject* object;
        bool operator==(const ObjectEntry& other) const { return object == other.object; }
    };
    using Grid = vesk::grid_structure3<ObjectEntry, std::vector<ObjectEntry>>;

    // threads is the "thread" setting: 1 collides on the main thread, n starts n − 1 collision
    // threads (at most 7). Becomes the current world; a second one raises "World::World()".
    explicit World(int threads = 1);
    // Stops the threads, finishes the world if that was not done, drops every message pool but
    // the calling thread's and stops being the current world.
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

    // The solids whose grid cells meet the box (or the sphere's box), with an id greater than id,
    // once each, in ascending id. The list is the calling thread's and lasts until its next query.
    const std::vector<GameObject*>& getSolidsNear(const vesk::Box& box, unsigned id);
    const std::vector<GameObject*>& getSolidsNear(const vesk::vector4& center, float radius, unsigned id);
    // The same without the solids that a collision test with a model of the box cannot meet: when
    // plain (the querying model is neither "all" nor compound), those whose plain model's box, as
    // it was when they entered the grid in the walk, misses the box. Models change only in their
    // own update, so that is the box the test would read. For collide(): the solids it skips
    // are cold in the cache, and in a pile of debris most neighbours miss.
    const std::vector<GameObject*>& getSolidsTouching(const vesk::Box& box, unsigned id, bool plain);
    // The same for the solid's own test in the collision phase (its id, its model's box).
    const std::vector<GameObject*>& getSolidsTouching(const Solid& solid, const vesk::Box& box, bool plain);
    // Whether the collision phase answers plain touching queries from its finer index (the same
    // answers as the grid's; off to compare the two).
    void setCollisionIndex(bool on) { indexOn_ = on; }

    // Queues the message on its receiver at once, or during the collision phase keeps it in the
    // calling thread's batch until the phase queues the messages in sender-id order (at its end
    // on the main thread, else in deliverCollisions).
    void pushCollideMessage(CollideMessage* message);

    int getThreadCount() const { return static_cast<int>(threads_.size()); }
    // A collision phase takes one more thread for every this many solids, as far as there are
    // threads: below it, what crosses between processors (the boxes and objects the helpers
    // read, which the next walk writes again, and the messages they write) costs the walk more
    // than the share saves. Decided from the step's solids alone, so it never changes a result;
    // 0 shares every phase with every thread. Stage 1's piles on "future" shared from 256
    // solids a thread made the whole step 1.6 times slower on 8 threads, so sharing begins at
    // 8,192.
    static constexpr std::size_t defaultSolidsPerThread = 2048;
    // Fewer helpers than this are not worth waking (the phase stays on the main thread).
    static constexpr std::size_t minHelpers = 3;
    // A shared phase splits the index into this many bands per thread.
    static constexpr std::size_t bandsPerThread = 3;
    // Off, a shared phase builds the index whole on the main thread before the helpers test
    // (to compare the two).
    void setIndexBands(bool on) { indexBands_ = on; }
    void setSolidsPerThread(std::size_t solids) { solidsPerThread_ = solids; }
    // The threads (the main one among them) of the last collision phase.
    int getPhaseThreads() const { return phaseThreads_; }
    // In thread-id order.
    CollisionThread* getThread(int i) const { return threads_[i]; }
    const Grid& getGrid() const { return grid_; }

    // The parts of one step, in this order (the game adds its own between them):
    // takes part in the collision threads' work until none is left, waits for them and queues
    // their messages, merged in sender-id order;
    void deliverCollisions();
    // sends every object an update and lets it handle its queue, in ascending id, a solid
    // counting as out of the grid meanwhile and entering its new cells after; killed objects
    // leave the registry;
    void walkObjects();
    // deletes the objects killed in the previous step;
    void releaseDead();
    // (the game rewinds the message server here) lets every solid test its neighbours, on the
    // main thread, or on the collision threads, which work until deliverCollisions.
    void collisionPhase();
    // All of the above, with the message server's rewind before the collision phase.
    void step();

    // Stops the collision threads, kills and deletes every object. Later phases run on the main
    // thread.
    void finish();

    // From now on walkObjects adds the wall-clock seconds of its grid updates here (for
    // profiling only); null stops.
    void setGridTime(double* seconds) { gridTime_ = seconds; }

private:
    // After its update: moves the solid to the cells of its model's box (touching the grid only
    // when they changed) and notes its cell for the collision phase.
    void placeInGrid(Solid* solid);
    const std::vector<GameObject*>& query(const vesk::Box& box, unsigned id, bool touching,
                                          std::uint32_t slot = CollisionIndex::noSlot);
    void removeFromGrid(Solid* solid);
    // Queues the messages of merged_ on their receivers and empties it.
    void queueMerged();

    const std::uint64_t serial_;
    std::map<unsigned, GameObject*> objects_;
    // The objects of objects_ in id order, for the walk; an object killed in the walk is null
    // until the walk ends. The running walk is at walkIndex_.
    std::vector<ObjectEntry> walkList_;
    std::size_t walkIndex_ = 0;
    // The solids of objects_ in id order, as the last walk found them; stale (solidsFresh_
    // false) once an object is registered that no walk reached. The collision phase hands them
    // out. Beside each, the grid cell of its bounding box's minimum corner.
    std::vector<Solid*> solids_;
    std::vector<std::uint32_t> solidCells_;
    bool solidsFresh_ = false;
    bool walking_ = false;
    std::vector<GameObject*> dead_;
    std::vector<GameObject*> prevDead_;
    Grid grid_;
    // Per grid slot, the box of a solid's model when it entered the grid in the walk, and whether
    // the model is plain. Written by the walk only, read by the collision phase.
    struct Snapshot {
        vesk::Box box;
        bool plain;
    };
    std::vector<Snapshot> snapshots_;
    std::vector<std::uint32_t> freeSlots_;
    // The solids the walk placed in the grid, for the collision phase's queries; built before
    // the phase, cleared when the next walk begins.
    CollisionIndex index_;
    bool indexOn_ = true;
    bool indexBands_ = true;
    // The solid that is updating: it counts as out of the grid, as if it had left its cells
    // before its update and came back after. Most solids stay in their cells from one step to
    // the next, so that saves leaving and re-entering them.
    Solid* updating_ = nullptr;
    // One query's buffers. Each thread's sit on cache lines of their own: threads write them on
    // every query, and sharing a line with another thread's would stall both.
    struct alignas(64) Lane {
        std::vector<ObjectEntry> candidates;
        std::vector<GameObject*> found;
        std::vector<unsigned> ids;
    };
    // Per-thread query buffers; only the constructor adds threads.
    std::map<std::uint32_t, std::unique_ptr<Lane>> lanes_;
    std::map<std::uint32_t, std::unique_ptr<CollisionThread>> threadMap_;
    std::vector<CollisionThread*> threads_;
    // The collision phase's solids and what they sent; batch 0 is the main thread's.
    std::unique_ptr<CollisionWork> work_;
    // The collision threads work on the last phase's solids.
    bool working_ = false;
    std::vector<CollideMessage*> merged_;
    // False while the collision threads work: a collide message sent outside their batches then
    // has no place. Otherwise such messages go straight to their receivers.
    bool deliverNow_ = true;
    double* gridTime_ = nullptr;
    std::size_t solidsPerThread_ = defaultSolidsPerThread;
    int phaseThreads_ = 1;
    std::unique_ptr<SharedPhase> phase_;
};

} // namespace trenzel
