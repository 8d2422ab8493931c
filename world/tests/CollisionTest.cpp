#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "vesk/Object.h"
#include "world/CollisionThread.h"
#include "world/MessageServer.h"
#include "world/World.h"
#include "world/tests/Bodies.h"
#include "world/tests/Probe.h"

namespace trenzel {
namespace {

using test::Ball;
using test::Block;
using test::Body;
using vesk::vector4;

vector4 point(float x, float y, float z = 0) { return vector4(x, y, z, 1); }

// A world on the main thread (or with collision threads) whose objects are registered bodies.
class CollisionTest : public ::testing::Test {
protected:
    CollisionTest() : server_(new MessageServer) { setMessageServer(server_.get()); }
    ~CollisionTest() override
    {
        world_.reset();
        setMessageServer(nullptr);
    }

    // Every phase is shared among all the threads, however few its solids, unless solidsPerThread
    // says otherwise.
    void makeWorld(int threads = 1, std::size_t solidsPerThread = 0)
    {
        world_ = std::make_unique<World>(threads);
        world_->setSolidsPerThread(solidsPerThread);
    }

    template <class T>
    T* add(T* body)
    {
        world_->registerObject(body);
        return body;
    }

    // One step: the bodies enter the grid, collide, and their messages are queued.
    void collideOnce()
    {
        world_->deliverCollisions();
        world_->walkObjects();
        world_->releaseDead();
        server_->rewind();
        world_->collisionPhase();
        world_->deliverCollisions();
    }

    static std::vector<unsigned> ids(const std::vector<GameObject*>& objects)
    {
        std::vector<unsigned> out;
        for (GameObject* o : objects)
            out.push_back(o->getId());
        return out;
    }

    static std::vector<const CollideMessage*> collides(Body* b)
    {
        std::vector<const CollideMessage*> out;
        for (Message* m : b->getMessages())
            if (m->getKind() == Message::COLLIDE)
                out.push_back(static_cast<CollideMessage*>(m));
        return out;
    }

    vesk::Ref<MessageServer> server_;
    std::unique_ptr<World> world_;
};

TEST_F(CollisionTest, NeighboursComeOnceEachAboveTheGivenIdInIdOrder)
{
    makeWorld();
    // 30-unit cells from −1500: the block spans four cells around the corner (0, 0).
    Block* straddling = add(new Block(point(0, 0), vector4(20, 20, 5, 0)));
    Ball* near = add(new Ball(point(10, -10), 5));
    Ball* far = add(new Ball(point(600, 600), 5));
    Ball* outside = add(new Ball(point(-2500, 0), 5)); // beyond the grid: in no cell
    world_->walkObjects();

    const vesk::Box around(point(-50, -50, -50), point(50, 50, 50));
    EXPECT_EQ(ids(world_->getSolidsNear(around, 0)), (std::vector<unsigned>{straddling->getId(), near->getId()}));
    EXPECT_EQ(ids(world_->getSolidsNear(around, straddling->getId())), (std::vector<unsigned>{near->getId()}));
    EXPECT_TRUE(world_->getSolidsNear(around, near->getId()).empty());
    EXPECT_EQ(ids(world_->getSolidsNear(point(600, 610), 20, 0)), (std::vector<unsigned>{far->getId()}));
    EXPECT_TRUE(world_->getSolidsNear(point(-2500, 0), 100, 0).empty());
    (void)outside;
}

TEST_F(CollisionTest, GridFollowsMovesAndForgetsTheKilled)
{
    makeWorld();
    Ball* b = add(new Ball(point(0, 0), 5));
    world_->walkObjects();
    b->velocity_ = vector4(300, 0, 0, 0);
    world_->walkObjects(); // moves during its update, re-enters at (300, 0)
    EXPECT_TRUE(world_->getSolidsNear(point(0, 0), 10, 0).empty());
    EXPECT_EQ(world_->getSolidsNear(point(300, 0), 10, 0).size(), 1u);

    server_->sendKill(nullptr, b);
    world_->walkObjects();
    EXPECT_TRUE(world_->getSolidsNear(point(300, 0), 10, 0).empty());
    EXPECT_EQ(world_->getSolidsNear(point(600, 0), 10, 0).size(), 0u);
}

// Looks around itself during its update, and can fail there.
class Looker : public Ball {
public:
    using Ball::Ball;
    void onUpdate(UpdateMessage* m) override
    {
        Ball::onUpdate(m);
        seen_.clear();
        for (GameObject* o : World::current()->getSolidsNear(position_, 50, 0))
            seen_.push_back(o->getId());
        if (fail_)
            throw std::runtime_error("Looker::onUpdate()");
    }
    std::vector<unsigned> seen_;
    bool fail_ = false;
};

TEST_F(CollisionTest, SolidIsOutOfTheGridWhileItUpdatesAndAfterItsUpdateFails)
{
    makeWorld();
    Looker* looker = add(new Looker(point(10, 10), 5));
    Ball* other = add(new Ball(point(20, 10), 5));
    world_->walkObjects();
    world_->walkObjects();
    EXPECT_EQ(looker->seen_, (std::vector<unsigned>{other->getId()}));
    EXPECT_EQ(world_->getSolidsNear(point(10, 10), 1, 0).size(), 2u);

    looker->fail_ = true;
    EXPECT_THROW(world_->walkObjects(), std::runtime_error);
    EXPECT_EQ(ids(world_->getSolidsNear(point(10, 10), 1, 0)), (std::vector<unsigned>{other->getId()}));
    looker->fail_ = false; // the world's end updates it once more
}

TEST_F(CollisionTest, SolidsComingIntoACellOutOfIdOrderAreStillFoundInIdOrder)
{
    makeWorld();
    Ball* older = add(new Ball(point(400, 10), 3));
    Ball* middle = add(new Ball(point(12, 10), 3));
    Ball* newer = add(new Ball(point(18, 10), 3));
    world_->walkObjects();
    older->velocity_ = vector4(-385, 0, 0, 0); // into the cell of the other two, at x 15
    world_->walkObjects();
    older->velocity_ = vector4(0, 0, 0, 0);
    const vesk::Box cell(point(29, 29, 1), point(1, 1, -1));
    EXPECT_EQ(ids(world_->getSolidsNear(cell, 0)),
              (std::vector<unsigned>{older->getId(), middle->getId(), newer->getId()}));
    EXPECT_EQ(ids(world_->getSolidsNear(cell, older->getId())),
              (std::vector<unsigned>{middle->getId(), newer->getId()}));
    EXPECT_EQ(ids(world_->getSolidsNear(cell, middle->getId())), (std::vector<unsigned>{newer->getId()}));
}

// The grid's cells are 30 wide from −1500, so x in [0, 30) is cell 50. A ball moving through small
// steps, growing and leaving the grid must be found in exactly the cells its box covers.
TEST_F(CollisionTest, GridKeepsEveryCellOfAMovingAndGrowingSolidExact)
{
    const struct {
        float x, radius;
    } path[] = {
        {10, 5},    // cell 50
        {20, 5},    // still cell 50
        {28, 5},    // cells 50 and 51
        {40, 5},    // cell 51
        {40, 25},   // grown: cells 50 to 52
        {-2000, 5}, // outside the grid
        {10, 5},    // back in cell 50
    };
    makeWorld();
    Ball* ball = add(new Ball(point(path[0].x, 10), path[0].radius));
    for (const auto& at : path) {
        ball->position_ = point(at.x, 10);
        ball->model_.setRadius(at.radius);
        world_->walkObjects();
        for (int cell = 48; cell <= 54; ++cell) {
            const float lo = 30.0f * static_cast<float>(cell - 50);
            const bool covered = at.x + at.radius >= lo && at.x - at.radius < lo + 30.0f;
            const vesk::Box probe(point(lo + 14, 11, 1), point(lo + 13, 9, -1));
            EXPECT_EQ(world_->getSolidsNear(probe, 0).size(), covered ? 1u : 0u)
                << "ball at " << at.x << " radius " << at.radius << ", cell " << cell;
        }
    }
}

// A sphere pushing into the +x face of an unrotated box, whoever is older and whoever is larger.
struct FaceCase {
    const char* name;
    bool ballFirst;
    float boxHalf; // the box is the larger model unless it is small
};

class FaceHitTest : public CollisionTest, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(FaceHitTest, EachPartySeesTheNormalComingFromTheOther)
{
    makeWorld();
    const float half = GetParam().boxHalf;
    const float r = 2;
    const vector4 c = point(half + 1.5f, 0.25f);
    Ball* ball = nullptr;
    Block* block = nullptr;
    if (GetParam().ballFirst)
        ball = add(new Ball(c, r));
    block = add(new Block(point(0, 0), vector4(half, half, half, 0)));
    if (!ball)
        ball = add(new Ball(c, r));
    collideOnce();

    const auto toBox = collides(block);
    const auto toBall = collides(ball);
    ASSERT_EQ(toBox.size(), 1u);
    ASSERT_EQ(toBall.size(), 1u);
    EXPECT_EQ(toBox[0]->getFrom(), ball);
    EXPECT_EQ(toBall[0]->getFrom(), block);
    EXPECT_EQ(toBox[0]->getNormal(), vector4(-1, 0, 0, 0));
    EXPECT_EQ(toBall[0]->getNormal().x, 1);
    EXPECT_EQ(toBall[0]->getNormal().w, 0);
    EXPECT_FLOAT_EQ(toBox[0]->getDepth(), (half + r) - c.x);
    EXPECT_EQ(toBall[0]->getDepth(), toBox[0]->getDepth());
    EXPECT_EQ(toBall[0]->getPosition(), toBox[0]->getPosition());
}

INSTANTIATE_TEST_SUITE_P(Pairs, FaceHitTest,
                         ::testing::Values(FaceCase{"BallOlderBoxLarger", true, 10},
                                           FaceCase{"BoxOlderBoxLarger", false, 10},
                                           FaceCase{"BallOlderBoxSmaller", true, 1},
                                           FaceCase{"BoxOlderBoxSmaller", false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CollisionTest, SharedNonZeroGroupNeverCollides)
{
    makeWorld();
    struct Case {
        const char* name;
        bool share;
        unsigned group; // used when shared
        size_t messages;
    } cases[] = {{"own groups", false, 0, 1}, {"shared group", true, 7, 0}, {"both group 0", true, 0, 1}};
    float x = -1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ball* a = add(new Ball(point(x, 0), 5));
        Ball* b = add(new Ball(point(x + 4, 0), 5));
        if (c.share) {
            a->setGroup(c.group);
            EXPECT_TRUE(b->call("setGroup", c.group));
        }
        collideOnce();
        EXPECT_EQ(collides(a).size(), c.messages);
        EXPECT_EQ(collides(b).size(), c.messages);
        x += 200;
    }
}

TEST_F(CollisionTest, TouchingSpheresDoNotCollide)
{
    makeWorld();
    Ball* a = add(new Ball(point(0, 0), 5));
    Ball* b = add(new Ball(point(10, 0), 5));
    collideOnce();
    EXPECT_TRUE(collides(a).empty());
    EXPECT_TRUE(collides(b).empty());
}

TEST_F(CollisionTest, ThreadsHoldMessagesUntilDeliveryThenQueueBySender)
{
    makeWorld(4);
    ASSERT_EQ(world_->getThreadCount(), 3);
    // A hub hit by eight older and younger neighbours.
    std::vector<Ball*> balls;
    for (int i = 0; i < 4; ++i)
        balls.push_back(add(new Ball(point(-8.0f + i, 3), 4)));
    Ball* hub = add(new Ball(point(0, 0), 6));
    for (int i = 0; i < 4; ++i)
        balls.push_back(add(new Ball(point(-8.0f + i, -3), 4)));
    world_->deliverCollisions();
    world_->walkObjects();
    server_->rewind();
    world_->collisionPhase();
    for (CollisionThread* t : {world_->getThread(0), world_->getThread(1), world_->getThread(2)})
        t->wait();
    EXPECT_TRUE(collides(hub).empty()); // buffered, not queued
    world_->deliverCollisions();

    const auto got = collides(hub);
    ASSERT_EQ(got.size(), 8u);
    for (std::size_t i = 1; i < got.size(); ++i)
        EXPECT_LT(got[i - 1]->getFrom()->getId(), got[i]->getFrom()->getId());
    // The workers sent from their own pools.
    EXPECT_EQ(server_->getPoolSize<CollideMessage>(), 0u);
}

TEST_F(CollisionTest, ReceiversGetTheirMessagesInSenderOrderWhateverTheGridOrder)
{
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        world_.reset();
        makeWorld(threads);
        // A column created from the top cell row down, so that ids ascend where the grid's rows
        // descend; neighbours overlap, and the hub, made halfway, overlaps them all.
        std::vector<Body*> bodies;
        Ball* hub = nullptr;
        for (int i = 0; i < 13; ++i) {
            if (i == 6)
                bodies.push_back(hub = add(new Ball(point(0, 0), 100)));
            bodies.push_back(add(new Ball(point(0, 90.0f - 15.0f * static_cast<float>(i)), 10)));
        }
        collideOnce();
        EXPECT_EQ(collides(hub).size(), 13u);
        for (Body* b : bodies) {
            const auto got = collides(b);
            ASSERT_GE(got.size(), 2u);
            for (std::size_t i = 1; i < got.size(); ++i)
                EXPECT_LT(got[i - 1]->getFrom()->getId(), got[i]->getFrom()->getId()) << "receiver " << b->getId();
        }
    }
}

TEST_F(CollisionTest, EverySolidRegisteredBeforeThePhaseTestsItsNeighbours)
{
    // The newest solid finds no neighbour; it counts that it was asked.
    struct Counting : Ball {
        using Ball::Ball;
        void collide() override
        {
            ++tests_;
            Ball::collide();
        }
        int tests_ = 0;
    };
    // Registers a ready-made object while the walk handles its update.
    struct Registrar : test::Thing {
        void onUpdate(UpdateMessage* m) override
        {
            test::Thing::onUpdate(m);
            if (pending_)
                World::current()->registerObject(pending_);
            pending_ = nullptr;
        }
        GameObject* pending_ = nullptr;
    };
    enum When { AfterTheWalk, InTheWalkAhead, InTheWalkBehind };
    for (int threads : {1, 4})
        for (When when : {AfterTheWalk, InTheWalkAhead, InTheWalkBehind}) {
            SCOPED_TRACE(testing::Message() << threads << " threads, case " << when);
            world_.reset();
            makeWorld(threads);
            add(new Ball(point(0, 0), 5));
            Counting* late = nullptr;
            if (when == InTheWalkBehind)
                late = new Counting(point(500, 0), 5);
            auto* registrar = add(new Registrar);
            if (when == InTheWalkAhead)
                late = new Counting(point(500, 0), 5);
            if (when == AfterTheWalk) {
                world_->walkObjects();
                late = add(new Counting(point(500, 0), 5));
            } else {
                registrar->pending_ = late;
                world_->walkObjects();
            }
            world_->collisionPhase();
            world_->deliverCollisions();
            EXPECT_EQ(late->tests_, 1);
        }
}

TEST_F(CollisionTest, MainThreadTakesTheSolidsThatNoWorkerHasBegun)
{
    // Holds each thread in its first collide() until a second thread has begun one, so that the
    // worker and the main thread (which works once it waits for the phase) both run solids.
    struct Meeting {
        std::mutex mutex;
        std::condition_variable arrived;
        std::set<std::thread::id> threads;
        void arrive()
        {
            std::unique_lock<std::mutex> lock(mutex);
            if (!threads.insert(std::this_thread::get_id()).second)
                return;
            arrived.notify_all();
            // A guard against a hang only: no result depends on the time.
            arrived.wait_for(lock, std::chrono::seconds(20), [this] { return threads.size() > 1; });
        }
    };
    struct Guest : Ball {
        Guest(const vector4& p, float r, Meeting* m) : Ball(p, r), meeting_(m) {}
        void collide() override
        {
            if (meeting_)
                meeting_->arrive();
            Ball::collide();
        }
        Meeting* meeting_;
    };
    // A chain of overlapping balls across many cells, longer than two runs of the handing out.
    const int count = 3 * static_cast<int>(CollisionWork::runLength);
    auto contacts = [&](int threads, Meeting* meeting) {
        world_.reset();
        makeWorld(threads);
        std::vector<Guest*> chain;
        for (int i = 0; i < count; ++i)
            chain.push_back(add(new Guest(point(-1400.0f + 8.0f * static_cast<float>(i), 0), 5, meeting)));
        collideOnce();
        // Senders as positions in the chain, so that the two worlds' ids compare.
        const unsigned first = chain.front()->getId();
        std::vector<std::vector<unsigned>> out;
        for (Guest* g : chain) {
            out.emplace_back();
            for (const CollideMessage* m : collides(g))
                out.back().push_back(m->getFrom()->getId() - first);
        }
        return out;
    };
    const auto reference = contacts(1, nullptr);
    Meeting meeting;
    const auto shared = contacts(2, &meeting);
    EXPECT_EQ(meeting.threads.size(), 2u);
    EXPECT_EQ(shared, reference);
    ASSERT_EQ(reference.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(reference[1], (std::vector<unsigned>{0, 2}));
}

TEST_F(CollisionTest, FailureOfACollisionReachesTheStepAndSparesTheOthers)
{
    struct Faulty : Ball {
        Faulty(const vector4& p, const char* what) : Ball(p, 5), what_(what) {}
        void collide() override { throw std::runtime_error(what_); }
        const char* what_;
    };
    for (int threads : {1, 2, 4}) {
        SCOPED_TRACE(threads);
        world_.reset();
        makeWorld(threads);
        add(new Faulty(point(-500, 0), "first"));
        Ball* a = add(new Ball(point(0, 0), 5));
        Ball* b = add(new Ball(point(4, 0), 5));
        add(new Faulty(point(500, 0), "second"));
        world_->walkObjects();
        try {
            world_->collisionPhase();
            world_->deliverCollisions();
            FAIL() << "no failure";
        } catch (const std::runtime_error& e) {
            // The first failure in id order, whichever thread met it.
            EXPECT_STREQ(e.what(), "first");
        }
        // The pair that did not fail collided and its messages were queued.
        EXPECT_EQ(collides(a).size(), 1u);
        EXPECT_EQ(collides(b).size(), 1u);
        // The next phase runs as usual.
        EXPECT_THROW(
            {
                world_->collisionPhase();
                world_->deliverCollisions();
            },
            std::runtime_error);
    }
}

} // namespace
} // namespace trenzel

namespace trenzel {
namespace {

// With the default share, the threads of a phase follow from its solids alone: a phase too small
// to pay for waking threads stays on the main thread, a larger one takes a thread for each share
// of solids (never fewer than a few helpers), and what is delivered is what one thread delivers.
TEST_F(CollisionTest, APhaseTakesThreadsByItsSolidsAndDeliversWhatOneThreadDoes)
{
    const std::size_t share = World::defaultSolidsPerThread;
    const std::size_t fewest = (World::minHelpers + 1) * share;
    const struct {
        std::size_t solids;
        int threads, phaseThreads;
    } cases[] = {
        {100, 8, 1},
        {fewest - 1, 8, 1},
        {fewest, 8, static_cast<int>(World::minHelpers) + 1},
        {8 * share + 10, 8, 8},
        {8 * share + 10, 2, 1}, // one helper never pays
        {8 * share + 10, 4, 4},
    };
    // Overlapping balls in rows across many cells; each case's contacts, by position in the row.
    auto contacts = [&](std::size_t solids, int threads, int& phaseThreads) {
        world_.reset();
        makeWorld(threads, share);
        std::vector<Ball*> balls;
        for (std::size_t i = 0; i < solids; ++i)
            balls.push_back(add(new Ball(point(-1400.0f + 8.0f * static_cast<float>(i % 350),
                                               -1400.0f + 20.0f * static_cast<float>(i / 350)),
                                         5)));
        collideOnce();
        phaseThreads = world_->getPhaseThreads();
        const unsigned first = balls.front()->getId();
        std::vector<std::vector<unsigned>> out;
        for (Ball* b : balls) {
            out.emplace_back();
            for (const CollideMessage* m : collides(b))
                out.back().push_back(m->getFrom()->getId() - first);
        }
        return out;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.solids << " solids, " << c.threads << " threads");
        int one = 0, shared = 0;
        const auto reference = contacts(c.solids, 1, one);
        EXPECT_EQ(one, 1);
        EXPECT_EQ(contacts(c.solids, c.threads, shared), reference);
        EXPECT_EQ(shared, c.phaseThreads);
        ASSERT_GE(reference.size(), 2u);
        EXPECT_EQ(reference[1], (std::vector<unsigned>{0, 2}));
    }
}

} // namespace
} // namespace trenzel

namespace trenzel {
namespace {

// A body whose model collides with everything, wherever it is.
class Everywhere : public Body {
public:
    explicit Everywhere(const vector4& position) { position_ = position; }
    vesk::ICollisionModel* getCollisionModel() override { return &model_; }
    float getVolume() override { return 1; }
    void refresh() override {}
    vesk::AllCollisionModel model_;
};

// The collision query leaves out the neighbours of a plain model whose boxes miss its box, as
// they were when they entered the grid, and nothing else: a model that meets everything stays,
// a query for a model that is not plain keeps every neighbour, and the plain query keeps what
// the neighbours' query finds in the same order.
TEST_F(CollisionTest, TheCollisionQueryLeavesOutOnlyPlainNeighboursWhoseBoxesMiss)
{
    makeWorld();
    // All in cell (50, 50): x and y in [0, 30).
    Ball* touching = add(new Ball(point(12, 10), 3));
    Ball* missing = add(new Ball(point(25, 25), 2));
    Everywhere* everywhere = add(new Everywhere(point(28, 2)));
    Ball* moved = add(new Ball(point(27, 5), 2));
    world_->walkObjects();
    // The last one moves within its cell: the query uses its box of this walk.
    moved->velocity_ = vector4(-13, 5, 0, 0);
    world_->walkObjects();
    moved->velocity_ = vector4(0, 0, 0, 0);
    const vesk::Box box(point(14, 14, 1), point(6, 6, -1));
    EXPECT_EQ(ids(world_->getSolidsNear(box, 0)),
              (std::vector<unsigned>{touching->getId(), missing->getId(), everywhere->getId(), moved->getId()}));
    EXPECT_EQ(ids(world_->getSolidsTouching(box, 0, true)),
              (std::vector<unsigned>{touching->getId(), everywhere->getId(), moved->getId()}));
    EXPECT_EQ(ids(world_->getSolidsTouching(box, touching->getId(), true)),
              (std::vector<unsigned>{everywhere->getId(), moved->getId()}));
    EXPECT_EQ(ids(world_->getSolidsTouching(box, 0, false)), ids(world_->getSolidsNear(box, 0)));
    // Killed, it leaves the grid and its place is taken by the next solid that comes.
    server_->sendKill(nullptr, touching);
    world_->walkObjects();
    Ball* late = add(new Ball(point(8, 8), 1));
    world_->walkObjects();
    EXPECT_EQ(ids(world_->getSolidsTouching(box, 0, true)),
              (std::vector<unsigned>{everywhere->getId(), moved->getId(), late->getId()}));
}

} // namespace
} // namespace trenzel
