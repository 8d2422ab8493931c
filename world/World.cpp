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
#include "world/Prefetch.h"

namespace trenzel {

namespace {
World* currentWorld = nullptr;

const vesk::vector4 gridMinimum(-1500, -1500, -1500, 1);
const vesk::vector4 gridMaximum(1500, 1500, 1500, 1);

std::uint32_t cellCount(const World::Grid& grid)
{
    return static_cast<std::uint32_t>(grid.getCountX() * grid.getCountY() * grid.getCountZ());
}

// The cell where the range of a solid's box begins, clamped into the grid: solids are handed out
// to the collision threads in this order.
std::uint32_t cellKey(const World::Grid& grid, const World::Grid::CellIndex& from)
{
    const int x = std::min(from.x, grid.getCountX() - 1);
    const int y = std::min(from.y, grid.getCountY() - 1);
    const int z = std::min(from.z, grid.getCountZ() - 1);
    return static_cast<std::uint32_t>((z * grid.getCountY() + y) * grid.getCountX() + x);
}

std::uint32_t cellKey(const World::Grid& grid, const vesk::Box& box)
{
    World::Grid::CellIndex from, to;
    grid.rangeOf(box, from, to);
    return cellKey(grid, from);
}

// The objects of a crowded step do not fit this core's cache, and the walk reads each once: it
// asks for the object this far ahead, its first lines (a piece of debris has six).
constexpr std::size_t objectAhead = 4;
constexpr std::size_t aheadLines = 6;

// The grid's cells are kept in id order.
bool byEntryId(const World::ObjectEntry& a, const World::ObjectEntry& b) { return a.id < b.id; }

// Each world has its own number, so that a thread's remembered lane never belongs to an earlier
// world that had the same address.
std::uint64_t worldSerial = 0;

struct KnownLane {
    std::uint64_t world = 0;
    void* lane = nullptr;
};
thread_local KnownLane knownLane;

} // namespace

World::World(int threads) : serial_(++worldSerial), grid_(100, 100, 1), index_(gridMinimum, gridMaximum)
{
    IMessageServer* server = getMessageServer();
    if (currentWorld || !server)
        throw std::runtime_error("World::World()");
    grid_.setBounds(gridMinimum, gridMaximum);
    lanes_[vesk::currentThreadId()] = std::make_unique<Lane>();
    for (int i = 1; i < std::min(threads, 8); ++i) {
        auto thread = std::make_unique<CollisionThread>();
        const std::uint32_t id = thread->getId();
        server->addThread(id);
        grid_.registerThread(id);
        lanes_[id] = std::make_unique<Lane>();
        threadMap_[id] = std::move(thread);
    }
    for (auto& entry : threadMap_)
        threads_.push_back(entry.second.get());
    work_ = std::make_unique<CollisionWork>(threads_.size() + 1);
    phase_ = std::make_unique<SharedPhase>();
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

void World::registerObject(GameObject* object)
{
    const unsigned id = object->getId();
    objects_[id] = object;
    // Ids grow with every object made, so an object almost always goes to the end.
    auto at = walkList_.end();
    if (!walkList_.empty() && walkList_.back().id >= id)
        at = std::lower_bound(walkList_.begin(), walkList_.end(), id,
                              [](const ObjectEntry& e, unsigned i) { return e.id < i; });
    const auto index = static_cast<std::size_t>(at - walkList_.begin());
    // The running walk has passed it (as the walk over the map would have), and so has its list
    // of the solids, which lists only those ahead of it.
    const bool passed = walking_ && index <= walkIndex_;
    if (!walking_ || passed)
        solidsFresh_ = false;
    if (at != walkList_.end() && at->id == id) {
        at->object = object;
        return;
    }
    walkList_.insert(at, {id, 0, object});
    if (passed)
        ++walkIndex_;
}

GameObject* World::findObject(unsigned id) const
{
    auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : it->second;
}

const std::vector<GameObject*>& World::getSolidsNear(const vesk::Box& box, unsigned id)
{
    return query(box, id, false);
}

const std::vector<GameObject*>& World::getSolidsTouching(const vesk::Box& box, unsigned id, bool plain)
{
    return query(box, id, plain);
}

const std::vector<GameObject*>& World::getSolidsTouching(const Solid& solid, const vesk::Box& box, bool plain)
{
    return query(box, solid.getId(), plain, solid.indexSlot_);
}

const std::vector<GameObject*>& World::query(const vesk::Box& box, unsigned id, bool touching, std::uint32_t slot)
{
    Lane* lane = static_cast<Lane*>(knownLane.lane);
    if (knownLane.world != serial_) {
        const auto it = lanes_.find(vesk::currentThreadId());
        if (it == lanes_.end())
            throw std::runtime_error("World::getSolidsNear()");
        lane = it->second.get();
        knownLane = {serial_, lane};
    }
    std::vector<ObjectEntry>& candidates = lane->candidates;
    std::vector<GameObject*>& found = lane->found;
    candidates.clear();
    found.clear();
    const GameObject* updating = updating_;
    const bool indexed = touching && indexOn_ && index_.isBuilt() && !updating;
    // A solid's own query in the phase needs not even its cells of the grid.
    if (indexed && index_.answersAlone(slot, box, id)) {
        index_.findAlone(slot, box, found, lane->ids);
        return found;
    }
    Grid::CellIndex from, to;
    grid_.rangeOf(box, from, to);
    if (indexed && index_.findFor(slot, box, from, to, id, found, lane->ids))
        return found;
    // Cells are in id order: each gives its objects past id already ordered, and a query of one
    // cell is done without a sort. A few cells (a box across cell edges) are merged, the copies
    // of an object in several cells meeting at the heads.
    constexpr std::size_t mergedRuns = 8;
    std::size_t heads[mergedRuns + 1], ends[mergedRuns + 1];
    std::size_t runs = 0;
    grid_.forEachCell(from, to, [&](const std::vector<ObjectEntry>& cell) {
        auto it = std::upper_bound(cell.begin(), cell.end(), id,
                                   [](unsigned i, const ObjectEntry& e) { return i < e.id; });
        const std::size_t begin = candidates.size();
        if (touching) {
            for (; it != cell.end(); ++it) {
                const Snapshot& s = snapshots_[it->slot];
                if (it->object != updating && (!s.plain || box.overlaps(s.box)))
                    candidates.push_back(*it);
            }
        } else {
            for (; it != cell.end(); ++it)
                if (it->object != updating)
                    candidates.push_back(*it);
        }
        if (candidates.size() == begin)
            return;
        if (runs < mergedRuns) {
            heads[runs] = begin;
            ends[runs] = candidates.size();
        }
        ++runs;
    });
    if (runs == 1) {
        for (const ObjectEntry& c : candidates)
            found.push_back(c.object);
    } else if (runs <= mergedRuns) {
        for (;;) {
            std::size_t best = runs;
            unsigned bestId = 0;
            for (std::size_t r = 0; r < runs; ++r)
                if (heads[r] < ends[r] && (best == runs || candidates[heads[r]].id < bestId)) {
                    best = r;
                    bestId = candidates[heads[r]].id;
                }
            if (best == runs)
                break;
            found.push_back(candidates[heads[best]].object);
            for (std::size_t r = 0; r < runs; ++r)
                if (heads[r] < ends[r] && candidates[heads[r]].id == bestId)
                    ++heads[r];
        }
    } else if (runs > mergedRuns) {
        std::sort(candidates.begin(), candidates.end(),
                  [](const ObjectEntry& a, const ObjectEntry& b) { return a.id < b.id; });
        for (const ObjectEntry& c : candidates)
            if (found.empty() || found.back() != c.object)
                found.push_back(c.object);
    }
    return found;
}

const std::vector<GameObject*>& World::getSolidsNear(const vesk::vector4& center, float radius, unsigned id)
{
    const vesk::vector4 r(radius, radius, radius, 0);
    return getSolidsNear(vesk::Box(center + r, center - r), id);
}

void World::pushCollideMessage(CollideMessage* message)
{
    if (CollisionBatch* batch = CollisionBatch::current()) {
        batch->keep(message);
        return;
    }
    // The main thread while the collision threads work.
    if (!deliverNow_)
        throw std::runtime_error("World::pushCollideMessage()");
    message->getTo()->receive(message);
}

void World::deliverCollisions()
{
    if (!working_)
        return;
    // The main thread is free now: it takes what the collision threads have not begun yet, and
    // waits only for what they hold.
    work_->work(0);
    phase_->close();
    working_ = false;
    deliverNow_ = true;
    // The messages are queued in the order one thread would have queued them: solid by solid in
    // id order, each solid's in the order it sent them. So every receiver gets its messages in
    // ascending sender id, as a stable sort by sender would give (a receiver gets at most one
    // message per sender), and with any thread count the whole sequence is the one of a single
    // thread.
    const std::exception_ptr failure = work_->collect(merged_);
    queueMerged();
    if (failure)
        std::rethrow_exception(failure);
}

void World::queueMerged()
{
    // The messages and their receivers are cold in this core's cache: ask for each message well
    // ahead, and for its receiver once the message has come.
    constexpr std::size_t far = 16, near = 8;
    const std::size_t count = merged_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + far < count)
            __builtin_prefetch(merged_[i + far]);
        if (i + near < count)
            __builtin_prefetch(merged_[i + near]->getTo());
        CollideMessage* m = merged_[i];
        m->getTo()->receive(m);
    }
    merged_.clear();
}

void World::placeInGrid(Solid* solid)
{
    vesk::ICollisionModel* model = solid->getCollisionModel();
    if (!model) {
        removeFromGrid(solid);
        solidCells_.push_back(0);
        return;
    }
    const int type = model->getType();
    // The detector's own reading of the type; most solids are debris, asked without a virtual
    // call.
    const auto* sphere =
        type == vesk::ICollisionModel::typeSphere ? static_cast<const vesk::SimplePointCollisionModel*>(model) : nullptr;
    const vesk::Box& box = sphere ? sphere->SimplePointCollisionModel::getBoundingBox() : model->getBoundingBox();
    if (solid->gridSlot_ == Solid::noGridSlot) {
        if (freeSlots_.empty()) {
            solid->gridSlot_ = static_cast<std::uint32_t>(snapshots_.size());
            snapshots_.emplace_back();
        } else {
            solid->gridSlot_ = freeSlots_.back();
            freeSlots_.pop_back();
        }
    }
    const bool plain = type != vesk::ICollisionModel::typeAll && type != vesk::ICollisionModel::typeCompound;
    Grid::CellIndex from, to;
    grid_.rangeOf(box, from, to);
    // The walk goes in id order, as the index wants its solids.
    solid->indexSlot_ = CollisionIndex::noSlot;
    if (from.x <= to.x && from.y <= to.y && from.z <= to.z) {
        if (sphere) {
            solid->indexSlot_ =
                index_.add(solid->getId(), solid, box, plain, from, to, &sphere->getCenter(), sphere->getRadius());
        } else {
            solid->indexSlot_ = index_.add(solid->getId(), solid, box, plain, from, to);
        }
    }
    if (!(from == solid->gridFrom_ && to == solid->gridTo_))
        grid_.moveOrdered({solid->getId(), solid->gridSlot_, solid}, solid->gridFrom_, solid->gridTo_, from, to,
                          byEntryId);
    // Copied last: a box its model has just made is still on its way to memory, and reading it
    // whole at once would wait for that.
    snapshots_[solid->gridSlot_] = {box, plain};
    solid->gridFrom_ = from;
    solid->gridTo_ = to;
    solidCells_.push_back(cellKey(grid_, from));
}

void World::removeFromGrid(Solid* solid)
{
    grid_.removeOrdered({solid->getId(), solid->gridSlot_, solid}, solid->gridFrom_, solid->gridTo_, byEntryId);
    if (solid->gridSlot_ != Solid::noGridSlot) {
        freeSlots_.push_back(solid->gridSlot_);
        solid->gridSlot_ = Solid::noGridSlot;
    }
    solid->gridFrom_ = {0, 0, 0};
    solid->gridTo_ = {-1, -1, -1};
}

void World::walkObjects()
{
    using Clock = std::chrono::steady_clock;
    auto timedGridWork = [this](auto&& work) {
        if (!gridTime_) {
            work();
            return;
        }
        const Clock::time_point t = Clock::now();
        work();
        *gridTime_ += std::chrono::duration<double>(Clock::now() - t).count();
    };
    IMessageServer* server = getMessageServer();
    solids_.clear();
    solidCells_.clear();
    index_.clear();
    solidsFresh_ = true;
    walking_ = true;
    struct EndOfWalk {
        World& world;
        ~EndOfWalk()
        {
            world.walking_ = false;
            if (std::uncaught_exceptions() > 0)
                world.solidsFresh_ = false;
            auto& list = world.walkList_;
            list.erase(std::remove_if(list.begin(), list.end(), [](const ObjectEntry& e) { return !e.object; }),
                       list.end());
        }
    } endOfWalk{*this};
    // Objects registered during the walk have larger ids, so they are processed in this walk.
    // The walk goes over a list in id order rather than the map: it reads far less memory.
    for (walkIndex_ = 0; walkIndex_ < walkList_.size(); ++walkIndex_) {
        if (walkIndex_ + objectAhead < walkList_.size())
            if (const GameObject* ahead = walkList_[walkIndex_ + objectAhead].object)
                prefetchLines(ahead, aheadLines);
        const ObjectEntry entry = walkList_[walkIndex_];
        if (!entry.object)
            continue;
        GameObject* o = entry.object;
        Solid* solid = toSolid(o);
        updating_ = solid;
        server->sendUpdate(nullptr, o);
        try {
            o->processMessages();
        } catch (...) {
            // As it would be between leaving its cells and coming back.
            updating_ = nullptr;
            if (solid)
                removeFromGrid(solid);
            throw;
        }
        updating_ = nullptr;
        if (o->isKilled()) {
            if (solid)
                timedGridWork([&] { removeFromGrid(solid); });
            dead_.push_back(o);
            objects_.erase(entry.id);
            // Registrations during the update may have moved it along.
            walkList_[walkIndex_].object = nullptr;
            continue;
        }
        if (solid) {
            timedGridWork([&] { placeInGrid(solid); });
            solids_.push_back(solid);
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

void World::collisionPhase()
{
    if (!solidsFresh_) {
        solids_.clear();
        solidCells_.clear();
        index_.clear();
        for (auto& entry : objects_)
            if (Solid* s = toSolid(entry.second)) {
                solids_.push_back(s);
                vesk::ICollisionModel* model = s->getCollisionModel();
                solidCells_.push_back(model ? cellKey(grid_, model->getBoundingBox()) : 0);
                const Grid::CellIndex& from = s->gridFrom_;
                const Grid::CellIndex& to = s->gridTo_;
                s->indexSlot_ = CollisionIndex::noSlot;
                if (s->gridSlot_ != Solid::noGridSlot && from.x <= to.x && from.y <= to.y && from.z <= to.z) {
                    const Snapshot& snapshot = snapshots_[s->gridSlot_];
                    s->indexSlot_ = index_.add(s->getId(), s, snapshot.box, snapshot.plain, from, to);
                }
            }
        solidsFresh_ = true;
    }
    // A shared phase costs the walk that follows: the objects read the messages that other
    // cores wrote, and the workers read objects this core wrote. Below a few helpers the share
    // does not pay that back.
    std::size_t helpers = threads_.size();
    if (solidsPerThread_ > 0) {
        const std::size_t wanted = solids_.size() / solidsPerThread_;
        helpers = std::min(helpers, wanted > 0 ? wanted - 1 : 0);
        if (helpers < minHelpers)
            helpers = 0;
    }
    phaseThreads_ = static_cast<int>(helpers + 1);
    work_->assign(solids_, solidCells_, cellCount(grid_), helpers > 0);
    if (helpers == 0) {
        // Every pair at once: looking for each solid's own on its thread (tried) tested every
        // pair twice and made 20,000 solids slower on 8 threads than on one.
        index_.build();
        // The messages are queued at the end of the phase and handled in the next walk.
        work_->work(0);
        const std::exception_ptr failure = work_->collect(merged_);
        queueMerged();
        if (failure)
            std::rethrow_exception(failure);
        return;
    }
    // The index in bands, a few for each thread, so that a thread late to wake leaves its share
    // to the others.
    phase_->open(index_, index_.prepare(indexBands_ ? bandsPerThread * (helpers + 1) : 1), *work_, threads_.data(),
                 helpers);
    deliverNow_ = false;
    working_ = true;
    phase_->buildIndex();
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
    // Every thread ends its current work before any is joined and destroyed and before the
    // objects go: while they work, they read the solid list, the grid and the objects. What they
    // kept is dropped (those messages were never queued, so their pools take them back).
    if (working_)
        phase_->close();
    for (CollisionThread* t : threads_)
        t->wait();
    threads_.clear();
    threadMap_.clear();
    // The game is ending; a failure of its last collision phase changes nothing.
    work_ = std::make_unique<CollisionWork>(1);
    working_ = false;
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
    walkList_.clear();
    solids_.clear();
    solidCells_.clear();
    solidsFresh_ = false;
    grid_.setBounds(gridMinimum, gridMaximum);
    index_.clear();
    snapshots_.clear();
    freeSlots_.clear();
}

} // namespace trenzel
