/*
 * Checks how the server takes messages from its pools, fills them in and queues them at a
 * receiver. Each thread sends from pools of its own and must be registered first. A message is in
 * use from the send until the receiver has processed it or is deleted, and after a rewind the free
 * ones are handed out again. A new Thing already has its construct message queued, so indices and
 * sizes below count from there unless its messages have been processed.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>

#include "vesk/CollisionDetector.h"
#include "vesk/Object.h"
#include "vesk/Thread.h"
#include "world/MessageServer.h"
#include "world/World.h"
#include "world/tests/Probe.h"

namespace trenzel {
namespace {

using test::Thing;

class MessageServerTest : public ::testing::Test {
protected:
    // The server must be set before a test makes its first Thing, because making one already sends
    // a message.
    MessageServerTest() : server_(new MessageServer) { setMessageServer(server_.get()); }
    // Runs before server_ is released, so the global pointer does not outlast the server.
    ~MessageServerTest() override { setMessageServer(nullptr); }

    // Messages of every kind that the main thread's pools hold.
    std::size_t pooled() const
    {
        // The sizes count messages in use as well as free ones, so a sum that stays the same means
        // that no new message was made.
        return server_->getPoolSize<ConstructMessage>() + server_->getPoolSize<UpdateMessage>() +
               server_->getPoolSize<KillMessage>() + server_->getPoolSize<DamageMessage>() +
               server_->getPoolSize<DestroyMessage>() + server_->getPoolSize<CollideMessage>() +
               server_->getPoolSize<AccelMessage>() + server_->getPoolSize<CallMessage>();
    }

    vesk::Ref<MessageServer> server_;
};

// Every send, as a call that takes a sender and a receiver.
struct Send {
    const char* name;
    // Not unique: both ways to send a collision produce COLLIDE.
    int kind;
    std::function<void(IMessageServer&, GameObject*, GameObject*)> send;
};

const Send sends[] = {
    {"construct", Message::CONSTRUCT, [](IMessageServer& s, GameObject* f, GameObject* t) { s.sendConstruct(f, t); }},
    {"update", Message::UPDATE, [](IMessageServer& s, GameObject* f, GameObject* t) { s.sendUpdate(f, t); }},
    {"damage", Message::DAMAGE, [](IMessageServer& s, GameObject* f, GameObject* t) { s.sendDamage(f, t, 2, nullptr); }},
    {"destroy", Message::DESTROY, [](IMessageServer& s, GameObject* f, GameObject* t) { s.sendDestroy(f, t, 0); }},
    {"kill", Message::KILL, [](IMessageServer& s, GameObject* f, GameObject* t) { s.sendKill(f, t); }},
    {"collide", Message::COLLIDE,
     [](IMessageServer& s, GameObject* f, GameObject* t) {
         s.sendCollide(f, t, vesk::vector4(1, 2, 3, 1), vesk::vector4(0, 1, 0, 0), 0.5f);
     }},
    {"collide result", Message::COLLIDE,
     [](IMessageServer& s, GameObject* f, GameObject* t) {
         // Two overlapping spheres give a contact to copy.
         vesk::SimplePointCollisionModel a(vesk::vector4(0, 0, 0, 1), 1), b(vesk::vector4(1, 0, 0, 1), 1);
         vesk::CollisionDetector d;
         EXPECT_TRUE(d.detect(a, b));
         s.sendCollide(f, t, d);
     }},
    {"accel", Message::ACCEL,
     [](IMessageServer& s, GameObject* f, GameObject* t) { s.sendAccel(f, t, vesk::vector4(1, 0, 0, 0)); }},
    {"call", Message::CALL,
     [](IMessageServer& s, GameObject* f, GameObject* t) { s.sendCall(f, t, "setGroup", 1u); }},
};

// Without a receiver nobody would ever free the message, so none may be taken from a pool.
TEST_F(MessageServerTest, NullReceiverTakesNothing)
{
    Thing sender;
    // Read after the sender is made, since its construct message is already in a pool.
    const std::size_t before = pooled();
    for (const Send& s : sends) {
        SCOPED_TRACE(s.name);
        s.send(*server_, &sender, nullptr);
        EXPECT_EQ(pooled(), before);
    }
}

TEST_F(MessageServerTest, EverySendQueuesItsKindWithBothParties)
{
    for (const Send& s : sends) {
        SCOPED_TRACE(s.name);
        // Fresh objects for each send, so the queue holds exactly the construct and the message
        // under test.
        Thing from, to;
        s.send(*server_, &from, &to);
        ASSERT_EQ(to.getMessages().size(), 2u); // behind the construct
        Message* m = to.getMessages()[1];
        EXPECT_EQ(m->getKind(), s.kind);
        EXPECT_TRUE(m->isInUse());
        EXPECT_EQ(m->getFrom(), &from);
        EXPECT_EQ(m->getTo(), &to);
    }
}

// A killed object may be deleted while messages naming it are still queued elsewhere, so a message
// must not carry a pointer to it.
TEST_F(MessageServerTest, KilledPartiesAreSentAsNone)
{
    for (const Send& s : sends) {
        SCOPED_TRACE(s.name);
        Thing dead, alive;
        server_->sendKill(nullptr, &dead);
        // The kill takes effect only when it is processed; until then the object counts as alive.
        dead.processMessages();
        ASSERT_TRUE(dead.isKilled());

        s.send(*server_, &dead, &alive);
        EXPECT_EQ(alive.getMessages().back()->getFrom(), nullptr);

        // The killed receiver still gets it, without itself as receiver, and frees it when
        // it is deleted.
        auto* victim = new Thing;
        server_->sendKill(nullptr, victim);
        victim->processMessages();
        s.send(*server_, &alive, victim);
        // Processing emptied the queue, construct included, so the message stands alone at index
        // 0.
        ASSERT_EQ(victim->getMessages().size(), 1u);
        Message* m = victim->getMessages()[0];
        EXPECT_EQ(m->getKind(), s.kind);
        EXPECT_EQ(m->getTo(), nullptr);
        EXPECT_EQ(m->getFrom(), &alive);
        EXPECT_TRUE(m->isInUse());
        delete victim;
        // The message can still be read here because it belongs to its pool and not to the deleted
        // receiver.
        EXPECT_FALSE(m->isInUse());
    }
}

TEST_F(MessageServerTest, FieldsAreCopiedIn)
{
    Thing from, to, weapon, deadWeapon;
    // The rule for killed parties holds for the damage source too: the second damage message below
    // arrives without one.
    server_->sendKill(nullptr, &deadWeapon);
    deadWeapon.processMessages();

    server_->sendDamage(&from, &to, 12.5f, &weapon);
    server_->sendDamage(&from, &to, 1, &deadWeapon);
    server_->sendDestroy(&from, &to, 1);
    server_->sendCollide(&from, &to, vesk::vector4(1, 2, 3, 1), vesk::vector4(0, 0, 1, 1), 4);
    server_->sendAccel(&from, &to, vesk::vector4(0.5f, -1, 0, 0));
    std::string name = "setPosition";
    server_->sendCall(&from, &to, name, vesk::vector4(7, 8, 9, 1));
    // The queued call has to keep the name it was sent with, so it needs a copy of its own.
    name = "changed";
    vesk::SimplePointCollisionModel a(vesk::vector4(0, 0, 0, 1), 2), b(vesk::vector4(0, 3, 0, 1), 2);
    vesk::CollisionDetector detector;
    // The spheres have radii of 2 and centres 3 apart, so they overlap by 1 and there is a contact
    // to compare.
    ASSERT_TRUE(detector.detect(a, b));
    server_->sendCollide(&from, &to, detector);

    const auto& q = to.getMessages();
    // The construct and the seven sends above, in the order they were sent.
    ASSERT_EQ(q.size(), 8u);
    auto* damage = static_cast<DamageMessage*>(q[1]);
    EXPECT_EQ(damage->getAmount(), 12.5f);
    EXPECT_EQ(damage->getSource(), &weapon);
    EXPECT_EQ(static_cast<DamageMessage*>(q[2])->getSource(), nullptr);
    EXPECT_EQ(static_cast<DestroyMessage*>(q[3])->getFlags(), 1);
    auto* collide = static_cast<CollideMessage*>(q[4]);
    EXPECT_EQ(collide->getPosition().y, 2);
    EXPECT_EQ(collide->getNormal().z, 1);
    EXPECT_EQ(collide->getNormal().w, 0); // a normal is a direction whatever the caller passed
    EXPECT_EQ(collide->getDepth(), 4);
    EXPECT_EQ(collide->getSpare(), 0);
    EXPECT_EQ(static_cast<AccelMessage*>(q[5])->getAcceleration().x, 0.5f);
    auto* call = static_cast<CallMessage*>(q[6]);
    EXPECT_EQ(call->getName(), "setPosition");
    EXPECT_EQ(boost::any_cast<vesk::vector4>(call->getArgument()).z, 9);
    auto* contact = static_cast<CollideMessage*>(q[7]);
    EXPECT_EQ(contact->getPosition(), detector.getPosition());
    EXPECT_EQ(contact->getNormal(), detector.getNormal());
    EXPECT_EQ(contact->getDepth(), detector.getDepth());
}

// A collide message carries its sender's kind as it was sent; none without a live sender.
TEST_F(MessageServerTest, CollideMessagesCarryTheSendersKind)
{
    test::SolidProbe<IFraction> piece;
    test::SolidProbe<IGround> ground;
    Thing to, dead;
    server_->sendKill(nullptr, &dead);
    // Its kill has been carried out, so as a sender it is treated like null and gives the kind 0.
    dead.processMessages();
    const vesk::vector4 p(0, 0, 0, 1), n(1, 0, 0, 0);
    server_->sendCollide(&piece, &to, p, n, 1);
    server_->sendCollide(&ground, &to, p, n, 1);
    server_->sendCollide(&dead, &to, p, n, 1);
    server_->sendCollide(nullptr, &to, p, n, 1);
    const auto& q = to.getMessages();
    ASSERT_EQ(q.size(), 5u);
    EXPECT_EQ(static_cast<CollideMessage*>(q[1])->getFromKind(), piece.getKind());
    EXPECT_EQ(static_cast<CollideMessage*>(q[2])->getFromKind(), ground.getKind());
    EXPECT_EQ(static_cast<CollideMessage*>(q[3])->getFromKind(), 0u);
    EXPECT_EQ(static_cast<CollideMessage*>(q[4])->getFromKind(), 0u);
}

// Rewinding starts the search at the front of the pool again but does not free anything; only
// handling a message does.
TEST_F(MessageServerTest, RewindSkipsMessagesStillQueued)
{
    Thing waiting, handled;
    handled.processMessages(); // its construct is free again
    server_->sendUpdate(nullptr, &waiting);
    server_->sendUpdate(nullptr, &handled);
    Message* queued = waiting.getMessages().back();
    Message* done = handled.getMessages().back();
    handled.processMessages();

    server_->rewind();
    Thing next;
    server_->sendUpdate(nullptr, &next);
    server_->sendUpdate(nullptr, &next);
    // The free one comes back; the queued one is skipped and a new message is made instead.
    EXPECT_EQ(next.getMessages()[1], done);
    EXPECT_NE(next.getMessages()[2], queued);
    EXPECT_EQ(waiting.getMessages().back(), queued);
    EXPECT_EQ(server_->getPoolSize<UpdateMessage>(), 3u);
}

// The first step makes the messages it needs, three damages and three calls; later steps of the
// same size must manage with those.
TEST_F(MessageServerTest, SteadyStepsAllocateNoMessages)
{
    Thing a, b;
    std::size_t size = 0;
    for (int step = 0; step < 5; ++step) {
        for (int i = 0; i < 3; ++i) {
            server_->sendDamage(&a, &b, 1, nullptr);
            server_->sendCall(&b, &a, "x", 1);
        }
        // Both queues are handled before the rewind. Messages still in use would be passed over,
        // and the pools would grow with each step.
        a.processMessages();
        b.processMessages();
        server_->rewind();
        if (step == 0)
            size = pooled();
        EXPECT_EQ(pooled(), size);
    }
}

// Runs body on a fresh thread and hands back what it threw, or "" when nothing.
std::string onOtherThread(const std::function<void()>& body)
{
    std::string error;
    // Only std::runtime_error is caught; anything else would leave the thread function and end the
    // program.
    std::thread t([&] {
        try {
            body();
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
    });
    // After the join the thread no longer touches error, so it can be read without a lock.
    t.join();
    return error;
}

// The send has to fail before it touches the receiver, so its queue keeps the length it had.
TEST_F(MessageServerTest, UnregisteredThreadCannotSend)
{
    Thing to;
    const std::size_t queued = to.getMessages().size();
    EXPECT_EQ(onOtherThread([&] { server_->sendDamage(nullptr, &to, 1, nullptr); }), "MessagePool::create()");
    EXPECT_EQ(onOtherThread([&] { server_->sendCall(nullptr, &to, "x", 1); }), "MessagePool::create()");
    EXPECT_EQ(to.getMessages().size(), queued);
}

TEST_F(MessageServerTest, RegisteredThreadSendsFromItsOwnPool)
{
    Thing to;
    // Two promises fix the order: the thread reports its id, the main thread registers it, and
    // only then does the thread send.
    std::promise<std::uint32_t> id;
    std::promise<void> registered;
    std::string error;
    std::thread t([&] {
        id.set_value(vesk::currentThreadId());
        registered.get_future().wait();
        try {
            getMessageServer()->sendDamage(nullptr, &to, 1, nullptr);
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
    });
    const std::uint32_t threadId = id.get_future().get();
    server_->addThread(threadId);
    registered.set_value();
    t.join();
    EXPECT_EQ(error, "");
    ASSERT_EQ(to.getMessages().size(), 2u);
    EXPECT_EQ(server_->getPoolSize<DamageMessage>(), 0u); // not the main thread's pool
    // Handled before the reset, which releases the pool that the message lives in.
    to.processMessages();

    // reset forgets every thread but the caller's.
    server_->reset();
    std::thread late([&] {
        try {
            getMessageServer()->sendDamage(nullptr, &to, 1, nullptr);
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
    });
    late.join();
    // A later thread may reuse the id; either way the old registration is gone.
    EXPECT_EQ(error, "MessagePool::create()");
    server_->sendDamage(nullptr, &to, 1, nullptr);
    // The caller's pools were renewed as well and hold just this one message.
    EXPECT_EQ(server_->getPoolSize<DamageMessage>(), 1u);
}

// One thread that runs what it is given, one thing at a time, and reports what it threw.
class Worker {
public:
    Worker() : thread_([this] { loop(); }) {}
    ~Worker()
    {
        // An empty task is the signal to stop. The loop still answers it, so run() returns and the
        // join can follow.
        run(nullptr);
        thread_.join();
    }
    // The empty task runs first: when it has been answered, the loop has stored its id, which is
    // then read after the comma.
    std::uint32_t id() { return run([] {}), id_; }
    std::string run(std::function<void()> task)
    {
        // Hands over the task and sleeps until it is done. The wait gives up the mutex, which lets
        // the loop take it.
        std::unique_lock<std::mutex> lock(mutex_);
        task_ = std::move(task);
        pending_ = true;
        wake_.notify_all();
        wake_.wait(lock, [this] { return !pending_; });
        return error_;
    }

private:
    void loop()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        id_ = vesk::currentThreadId();
        for (;;) {
            // The same condition variable serves both directions, so each side checks pending_ to
            // tell its own wake-up from the other's.
            wake_.wait(lock, [this] { return pending_; });
            if (!task_)
                break;
            error_.clear();
            try {
                // The mutex stays locked while the task runs, so a task must not call run() on its
                // own worker.
                task_();
            } catch (const std::runtime_error& e) {
                error_ = e.what();
            }
            pending_ = false;
            wake_.notify_all();
        }
        // Without this the destructor's run() would wait forever for an answer.
        pending_ = false;
        wake_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::function<void()> task_;
    bool pending_ = false;
    std::string error_;
    std::uint32_t id_ = 0;
    // Declared last, so the mutex, the condition variable and the flags exist before the loop
    // starts to use them.
    std::thread thread_;
};

// A thread that has sent before sends from the pools as they are now: after a reset, and from a
// new server that took the place of the old one.
TEST_F(MessageServerTest, SendersUseThePoolsOfNowAfterAResetOrANewServer)
{
    Thing to;
    // Reads the size before handling the message, then empties the queue, so no message is pending
    // when the pools are replaced.
    auto sendAndCount = [&] {
        server_->sendDamage(nullptr, &to, 1, nullptr);
        const std::size_t pooled = server_->getPoolSize<DamageMessage>();
        to.processMessages();
        return pooled;
    };
    EXPECT_EQ(sendAndCount(), 1u);
    server_->reset();
    EXPECT_EQ(sendAndCount(), 1u); // the new pool's first
    // Nothing is sent between this line and the next, where the global pointer moves to the new
    // server.
    server_ = vesk::Ref<MessageServer>(new MessageServer);
    setMessageServer(server_.get());
    EXPECT_EQ(sendAndCount(), 1u);

    // One thread that lives through the reset and the new registration. A fresh thread each time
    // would never have sent before and could not show the use of an old pool.
    Worker worker;
    auto send = [&] { server_->sendDamage(nullptr, &to, 1, nullptr); };
    server_->addThread(worker.id());
    EXPECT_EQ(worker.run(send), "");
    // The construct was handled by the first count above, so the damage message is alone.
    EXPECT_EQ(to.getMessages().size(), 1u);
    // The message lives in the worker's pool, which the reset releases: handled before it, as
    // the game handles every message before its pools are rewound.
    to.processMessages();
    server_->reset(); // forgets the worker
    EXPECT_EQ(worker.run(send), "MessagePool::create()");
    EXPECT_TRUE(to.getMessages().empty());
    server_->addThread(worker.id());
    EXPECT_EQ(worker.run(send), "");
    EXPECT_EQ(to.getMessages().size(), 1u);
    to.processMessages();
}

// Shows that with a world in place, but no collision phase running, the message is in the
// receiver's queue as soon as the send returns.
TEST_F(MessageServerTest, CollideGoesStraightToTheReceiverOutsideTheCollisionPhase)
{
    World world;
    // On the heap and not deleted here: once registered, the objects are left to the world.
    auto* from = new Thing;
    auto* to = new Thing;
    world.registerObject(from);
    world.registerObject(to);
    server_->sendCollide(from, to, vesk::vector4(0, 0, 0, 1), vesk::vector4(1, 0, 0, 0), 1);
    EXPECT_EQ(to->getMessages().back()->getKind(), Message::COLLIDE);
}

} // namespace
} // namespace trenzel
