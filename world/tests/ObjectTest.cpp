/*
 * Checks how objects get their ids and kinds, how one object works through its message queue, and
 * how a world walks, kills and deletes what is registered with it. Tests queue messages through
 * the server that the first fixture installs, then run them with processMessages on one object or
 * with a world step. Probe objects log the kind and sender of a message before handling it, and
 * the tests compare those logs. The second fixture adds a world and a vector into which its
 * objects write their ids as they update, so the order of a walk can be read back.
 */
#include <gtest/gtest.h>

#include <memory>

#include "vesk/Object.h"
#include "world/MessageServer.h"
#include "world/World.h"
#include "world/tests/Probe.h"

namespace trenzel {
namespace {

using test::Probe;
using test::SolidProbe;
using test::Thing;

// Gives each test a fresh message server. The destructor body runs before server_ is released, so
// the global pointer is cleared while the server still exists. Members of a derived fixture are
// destroyed earlier still, so a world held there can use the server during its own teardown.
class ObjectTest : public ::testing::Test {
protected:
    ObjectTest() : server_(new MessageServer) { setMessageServer(server_.get()); }
    ~ObjectTest() override { setMessageServer(nullptr); }

    vesk::Ref<MessageServer> server_;
};

TEST_F(ObjectTest, IdsAscendAndLiveCountFollowsObjects)
{
    // The live count is shared by the whole process, so the test works from this baseline and not
    // from zero.
    const int live = Object::getLiveCount();
    auto a = std::make_unique<Thing>();
    auto b = std::make_unique<Thing>();
    auto c = std::make_unique<SolidProbe<Solid>>();
    // Ids come from one counter whatever the type, so no other object may be built between these
    // three.
    EXPECT_EQ(b->getId(), a->getId() + 1);
    EXPECT_EQ(c->getId(), b->getId() + 1);
    EXPECT_EQ(Object::getLastId(), c->getId());
    EXPECT_EQ(Object::getLiveCount(), live + 3);
    b.reset();
    EXPECT_EQ(Object::getLiveCount(), live + 2);
    a.reset();
    c.reset();
    EXPECT_EQ(Object::getLiveCount(), live);
}

TEST_F(ObjectTest, IdsKeepGrowingAcrossWorlds)
{
    unsigned lastOfFirst;
    {
        // The inner scope ends the first world before the second is built, since two can't exist
        // at once. The id is copied out so that the object need not outlive its world.
        World world;
        auto* o = new Thing;
        world.registerObject(o);
        lastOfFirst = o->getId();
    }
    World world;
    auto* o = new Thing;
    world.registerObject(o);
    EXPECT_GT(o->getId(), lastOfFirst);
}

TEST_F(ObjectTest, CastsFollowKindBits)
{
    struct Case {
        const char* family;
        std::unique_ptr<GameObject> object;
        // Each solid family carries 0x400 beside its own bit: IEnemy is 0x400 | 0x002 = 0x402.
        // IFraction adds 0x800 to that, giving 0xC02, so toEnemy, toSolid and toFraction all
        // answer for it.
        unsigned kind;
        // Which of toPlayer, toEnemy, toGround, toLayer, toSolid, toFraction answer.
        bool player, enemy, ground, layer, solid, fraction;
    };
    Case cases[] = {
        {"GameObject", std::make_unique<Thing>(), 0x000, 0, 0, 0, 0, 0, 0},
        {"Solid", std::make_unique<SolidProbe<Solid>>(), 0x400, 0, 0, 0, 0, 1, 0},
        {"IPlayer", std::make_unique<SolidProbe<IPlayer>>(), 0x401, 1, 0, 0, 0, 1, 0},
        {"IEnemy", std::make_unique<SolidProbe<IEnemy>>(), 0x402, 0, 1, 0, 0, 1, 0},
        {"IGround", std::make_unique<SolidProbe<IGround>>(), 0x404, 0, 0, 1, 0, 1, 0},
        {"IBullet", std::make_unique<Probe<IBullet>>(), 0x008, 0, 0, 0, 0, 0, 0},
        {"IEffect", std::make_unique<Probe<IEffect>>(), 0x010, 0, 0, 0, 0, 0, 0},
        {"ILayer", std::make_unique<Probe<ILayer>>(), 0x020, 0, 0, 0, 1, 0, 0},
        {"IFraction", std::make_unique<SolidProbe<IFraction>>(), 0xC02, 0, 1, 0, 0, 1, 1},
    };
    // Taken by reference because a Case owns its object through a unique_ptr and can't be copied.
    for (Case& c : cases) {
        SCOPED_TRACE(c.family);
        GameObject* o = c.object.get();
        EXPECT_EQ(o->getKind(), c.kind);
        // A cast hands back the same object, typed; the address must survive the conversion.
        EXPECT_EQ(static_cast<GameObject*>(toPlayer(o)), c.player ? o : nullptr);
        EXPECT_EQ(static_cast<GameObject*>(toEnemy(o)), c.enemy ? o : nullptr);
        EXPECT_EQ(static_cast<GameObject*>(toGround(o)), c.ground ? o : nullptr);
        EXPECT_EQ(static_cast<GameObject*>(toLayer(o)), c.layer ? o : nullptr);
        EXPECT_EQ(static_cast<GameObject*>(toSolid(o)), c.solid ? o : nullptr);
        EXPECT_EQ(static_cast<GameObject*>(toFraction(o)), c.fraction ? o : nullptr);
    }
    // The casts accept null and return null, so callers need no check of their own.
    EXPECT_EQ(toPlayer(nullptr), nullptr);
    EXPECT_EQ(toSolid(nullptr), nullptr);
    EXPECT_EQ(toFraction(nullptr), nullptr);
}

TEST_F(ObjectTest, FirstProcessingStartsWithConstruct)
{
    Thing o;
    server_->sendUpdate(nullptr, &o);
    o.processMessages();
    EXPECT_EQ(o.handled_, (std::vector<int>{Message::CONSTRUCT, Message::UPDATE}));
    EXPECT_TRUE(o.getMessages().empty());
}

TEST_F(ObjectTest, TwoDestroysInOneStepKillOnce)
{
    Thing destroyer;
    Thing o;
    // The walk is construct, first destroy, kill. The second destroy is dropped before dispatch,
    // which is why handled_ holds a single DESTROY.
    server_->sendDestroy(&destroyer, &o, 0);
    server_->sendDestroy(nullptr, &o, 1);
    o.processMessages();
    // The kill queued by the first destroy is handled in the same walk, in the destroyer's name.
    EXPECT_EQ(o.handled_, (std::vector<int>{Message::CONSTRUCT, Message::DESTROY, Message::KILL}));
    // Index 2 is the kill. Its sender is the first destroyer, not the null sender of the second
    // destroy.
    EXPECT_EQ(o.senders_[2], &destroyer);
    EXPECT_TRUE(o.isDestroyed());
    EXPECT_TRUE(o.isKilled());
    // Both destroys, the construct and the kill are free again: a fresh step reuses them.
    server_->rewind();
    EXPECT_EQ(server_->getPoolSize<DestroyMessage>(), 2u);
    Thing other;
    server_->sendDestroy(nullptr, &other, 0);
    server_->sendDestroy(nullptr, &other, 0);
    EXPECT_EQ(server_->getPoolSize<DestroyMessage>(), 2u);
}

TEST_F(ObjectTest, KillEndsTheWalkAndFreesWhatWasBehindIt)
{
    Thing o;
    server_->sendKill(nullptr, &o);
    server_->sendDamage(nullptr, &o, 5, nullptr);
    server_->sendCall(nullptr, &o, "setGroup", 3u);
    // The construct message already stands in front of the three sent here, which puts the damage
    // at index 2 and the call at index 3.
    ASSERT_EQ(o.getMessages().size(), 4u);
    // Kept as raw pointers because processing empties the queue, while the message slots stay in
    // the server's pool and can still be asked whether they are in use.
    Message* damage = o.getMessages()[2];
    Message* call = o.getMessages()[3];
    o.processMessages();
    EXPECT_EQ(o.handled_, (std::vector<int>{Message::CONSTRUCT, Message::KILL}));
    EXPECT_FALSE(damage->isInUse());
    EXPECT_FALSE(call->isInUse());
    // The damage slot is handed out again after the rewind.
    server_->rewind();
    Thing other;
    server_->sendDamage(nullptr, &other, 1, nullptr);
    EXPECT_EQ(other.getMessages().back(), damage);
}

TEST_F(ObjectTest, MessagesQueuedByHandlersJoinTheSameWalk)
{
    struct Echo : Thing {
        void onUpdate(UpdateMessage* m) override
        {
            Thing::onUpdate(m);
            // The probe logs a message before its handler runs, so handled_ already counts the
            // current update. The sizes seen here are 2, 3 and 4: the first two updates send
            // another and the third stops.
            if (handled_.size() < 4)
                getMessageServer()->sendUpdate(this, this);
        }
    } o;
    server_->sendUpdate(nullptr, &o);
    o.processMessages();
    EXPECT_EQ(o.handled_, (std::vector<int>{Message::CONSTRUCT, Message::UPDATE, Message::UPDATE,
                                            Message::UPDATE}));
    EXPECT_TRUE(o.getMessages().empty());
}

TEST_F(ObjectTest, SetGroupByNameChecksItsArgument)
{
    SolidProbe<Solid> s;
    const unsigned group = s.getGroup();
    // any_cast wants the exact stored type and converts nothing, so even a positive int is refused
    // and the group stays as it was.
    EXPECT_THROW(s.call("setGroup", 7), boost::bad_any_cast); // an int, not an unsigned int
    EXPECT_THROW(s.call("setGroup", 7.0f), boost::bad_any_cast);
    EXPECT_EQ(s.getGroup(), group);
    // An unknown name returns false instead of throwing, even with an argument that setGroup would
    // take.
    EXPECT_FALSE(s.call("setLife", 7u));
    EXPECT_EQ(s.getGroup(), group);
    EXPECT_TRUE(s.call("setGroup", 7u));
    EXPECT_EQ(s.getGroup(), 7u);

    // By message: the same check, raised to whoever processes the queue.
    server_->sendCall(nullptr, &s, "setGroup", 9u);
    s.processMessages();
    EXPECT_EQ(s.getGroup(), 9u);
    server_->sendCall(nullptr, &s, "setGroup", std::string("10"));
    EXPECT_THROW(s.processMessages(), boost::bad_any_cast);
    EXPECT_EQ(s.getGroup(), 9u);
}

TEST_F(ObjectTest, EverySolidStartsInAGroupOfItsOwn)
{
    SolidProbe<Solid> a;
    SolidProbe<IEnemy> b;
    // Drawn between two solids to show that newGroup and the solids' constructors use the same
    // ascending counter, so a shared group can't coincide with one given automatically.
    const unsigned shared = newGroup();
    SolidProbe<Solid> c;
    EXPECT_NE(a.getGroup(), b.getGroup());
    EXPECT_GT(shared, b.getGroup());
    EXPECT_GT(c.getGroup(), shared);
}

TEST_F(ObjectTest, DebugTextStartsWithTypeAndPosition)
{
    Thing o;
    o.position_ = vesk::vector4(1, -2.5f, 1000, 1);
    // The type name differs between compilers, so the expected text is built from typeid as well.
    // The position prints with two decimals and without w.
    EXPECT_EQ(o.toString(), std::string(typeid(o).name()) + "\npos: 1.00, -2.50, 1000.00\n");
}

// The world walk: ascending id, late arrivals in the same walk, deletion one step after death.
class WorldWalkTest : public ObjectTest {
protected:
    // Writes its id to the shared vector on each update, then does what its switches ask: spawn
    // one object, register waiting ones, or kill itself. The kill comes last, so an object can
    // register others in the very update in which it dies.
    struct Tracked : Thing {
        explicit Tracked(std::vector<unsigned>& order) : order_(order) {}
        ~Tracked() override { ++deleted_; }
        void onUpdate(UpdateMessage* m) override
        {
            Thing::onUpdate(m);
            order_.push_back(getId());
            if (spawn_) {
                // Cleared first so that one request makes one object; the new one starts with
                // spawn_ false and doesn't spawn in turn.
                spawn_ = false;
                World::current()->registerObject(new Tracked(order_));
            }
            for (Tracked* late : registerLate_)
                World::current()->registerObject(late);
            // Emptied so that the next update doesn't register the same objects again.
            registerLate_.clear();
            if (killSelf_)
                getMessageServer()->sendKill(this, this);
        }
        std::vector<unsigned>& order_;
        bool spawn_ = false;
        // Made earlier, registered during this object's update.
        std::vector<Tracked*> registerLate_;
        bool killSelf_ = false;
        // Shared by all tests and not reset, so a test has to compare it with a value read
        // earlier.
        static inline int deleted_ = 0;
    };

    Tracked* add()
    {
        auto* o = new Tracked(order_);
        world_.registerObject(o);
        return o;
    }

    // Members are destroyed in reverse, so order_ goes before world_. Nothing that runs while the
    // world is torn down may write through order_.
    World world_;
    std::vector<unsigned> order_;
};

TEST_F(WorldWalkTest, ObjectsRunInAscendingIdAndNewOnesInTheSameWalk)
{
    Tracked* a = add();
    Tracked* b = add();
    a->spawn_ = true;
    world_.step();
    ASSERT_EQ(order_.size(), 3u);
    EXPECT_EQ(order_[0], a->getId());
    EXPECT_EQ(order_[1], b->getId());
    EXPECT_GT(order_[2], b->getId());
    EXPECT_NE(world_.findObject(order_[2]), nullptr);
}

// Objects made before they register: one whose id the walk has passed waits for the next walk, one
// whose id lies ahead is walked in its place, and the object that registered them can still die.
TEST_F(WorldWalkTest, LateRegistrationsKeepTheIdOrder)
{
    // Ids are given at construction, not at registration. If these five get 1 to 5, b is 3: during
    // its update the walk has passed 1 but not 4, so the first step runs 2, 3, 4, 5 and the second
    // 1, 2, 4, 5.
    auto* early = new Tracked(order_);
    Tracked* a = add();
    Tracked* b = add();
    auto* middle = new Tracked(order_);
    Tracked* c = add();
    b->registerLate_ = {early, middle};
    b->killSelf_ = true;
    world_.step();
    EXPECT_EQ(order_, (std::vector<unsigned>{a->getId(), b->getId(), middle->getId(), c->getId()}));
    EXPECT_EQ(world_.findObject(b->getId()), nullptr);
    EXPECT_EQ(world_.findObject(early->getId()), early);
    order_.clear();
    world_.step();
    EXPECT_EQ(order_, (std::vector<unsigned>{early->getId(), a->getId(), middle->getId(), c->getId()}));
    EXPECT_EQ(world_.getObjects().size(), 4u);
}

TEST_F(WorldWalkTest, KilledObjectLeavesAtOnceAndIsDeletedOneStepLater)
{
    Tracked* a = add();
    Tracked* b = add();
    // Copied now because the object is deleted by the second step.
    const unsigned aId = a->getId();
    server_->sendKill(b, a);
    const int deleted = Tracked::deleted_;
    world_.step();
    EXPECT_EQ(world_.findObject(aId), nullptr);
    EXPECT_EQ(world_.findObject(b->getId()), b);
    EXPECT_EQ(Tracked::deleted_, deleted); // others may still hold it during the step of death
    world_.step();
    EXPECT_EQ(Tracked::deleted_, deleted + 1);
}

TEST_F(WorldWalkTest, SecondWorldIsRefused)
{
    // A try block is used so that the text of the exception can be checked too. The refused
    // constructor must also leave world_ as the current world.
    try {
        World second;
        FAIL() << "a second world was built";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "World::World()");
    }
    EXPECT_EQ(World::current(), &world_);
}

TEST_F(WorldWalkTest, FinishKillsAndDeletesEverything)
{
    const int live = Object::getLiveCount();
    add();
    Tracked* b = add();
    server_->sendKill(nullptr, b);
    world_.step(); // b waits on the dead list
    // By now finish faces three states: an object that has run a step, one waiting for deletion
    // and one that has never been stepped. The live count must return to its baseline for all
    // three.
    add();
    world_.finish();
    EXPECT_TRUE(world_.getObjects().empty());
    EXPECT_EQ(Object::getLiveCount(), live);
}

} // namespace
} // namespace trenzel
