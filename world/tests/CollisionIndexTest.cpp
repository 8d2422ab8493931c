// The collision phase's finer index must give every solid exactly the neighbours the game's grid
// gives it: the same contacts, in the same order, with the same values, in scenes made to find
// the edges of both (piles in one cell, boxes across cell and grid borders, boxes outside the
// grid or over hundreds of cells, coordinates that are not numbers, models that move after the
// walk, models that meet everything).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "vesk/Random.h"
#include "world/CollisionIndex.h"
#include "world/CollisionThread.h"
#include "world/MessageServer.h"
#include "world/World.h"
#include "world/tests/Bodies.h"

namespace trenzel {
namespace {

using test::Ball;
using test::Block;
using test::Body;
using vesk::vector4;

class Everywhere : public Body {
public:
    explicit Everywhere(const vector4& position) { position_ = position; }
    vesk::ICollisionModel* getCollisionModel() override { return &model_; }
    float getVolume() override { return 2; }
    void refresh() override {}
    vesk::AllCollisionModel model_;
};

struct SceneCase {
    const char* name;
    int balls;
    // Centres within this of the middle; a pile when small.
    float spread;
    vector4 middle;
    int blocks;
    // Radii from 0 to this (0 radius: fast debris).
    float maxRadius;
    // Coordinates snapped to multiples of this (cell borders of both grids), 0 for none.
    float snap;
    bool oddOnes;
};

std::ostream& operator<<(std::ostream& os, const SceneCase& c) { return os << c.name; }

// What each body received in three steps, senders by their place in the scene.
struct Received {
    unsigned from;
    float position[4];
    float normal[4];
    float depth;
    bool operator==(const Received& o) const
    {
        // Bit for bit, not a number included.
        return from == o.from && std::memcmp(position, o.position, sizeof position) == 0 &&
               std::memcmp(normal, o.normal, sizeof normal) == 0 && std::memcmp(&depth, &o.depth, sizeof depth) == 0;
    }
};

class CollisionIndexTest : public ::testing::TestWithParam<SceneCase> {
protected:
    CollisionIndexTest() : server_(new MessageServer) { setMessageServer(server_.get()); }
    ~CollisionIndexTest() override { setMessageServer(nullptr); }

    float draw(vesk::Random& random, float from, float to)
    {
        float v = from + static_cast<float>(random.nextReal()) * (to - from);
        if (GetParam().snap > 0)
            v = std::round(v / GetParam().snap) * GetParam().snap;
        return v;
    }

    // Builds the scene in a new world, runs three steps and returns every body's contacts. With
    // check, also asks every solid's query of the last phase both ways.
    std::vector<std::vector<Received>> play(bool index, int threads, bool check)
    {
        const SceneCase& c = GetParam();
        World world(threads);
        world.setSolidsPerThread(0);
        world.setCollisionIndex(index);
        vesk::Random random(7);
        std::vector<Body*> bodies;
        auto add = [&](Body* b) {
            world.registerObject(b);
            bodies.push_back(b);
        };
        const float s = c.spread;
        for (int i = 0; i < c.balls; ++i) {
            const vector4 p(draw(random, c.middle.x - s, c.middle.x + s), draw(random, c.middle.y - s, c.middle.y + s),
                            draw(random, -2, 2), 1);
            Ball* b = new Ball(p, draw(random, 0, c.maxRadius));
            b->velocity_ = vector4(draw(random, -1, 1), draw(random, -1, 1), 0, 0);
            add(b);
        }
        for (int i = 0; i < c.blocks; ++i) {
            const vector4 p(draw(random, c.middle.x - s, c.middle.x + s), draw(random, c.middle.y - s, c.middle.y + s),
                            0, 1);
            const vector4 half(draw(random, 1, 40), draw(random, 1, 40), draw(random, 1, 10), 0);
            add(new Block(p, half, draw(random, 0, 90)));
        }
        if (c.oddOnes) {
            const float nan = std::numeric_limits<float>::quiet_NaN();
            const float inf = std::numeric_limits<float>::infinity();
            // Over hundreds of the index's cells, across the grid's border, outside it, deep in z,
            // not a number, without end, and one that meets everything.
            add(new Block(c.middle, vector4(300, 200, 5, 0)));
            add(new Ball(vector4(1495, c.middle.y, 0, 1), 8));
            add(new Ball(vector4(1500, c.middle.y, 0, 1), 8));
            add(new Ball(vector4(-1503, c.middle.y, 0, 1), 6));
            add(new Ball(vector4(1600, 1600, 0, 1), 50));
            add(new Ball(vector4(c.middle.x, c.middle.y, 1490, 1), 20));
            add(new Ball(vector4(c.middle.x, nan, 0, 1), 6));
            add(new Ball(vector4(c.middle.x, c.middle.y, 0, 1), nan));
            add(new Ball(vector4(c.middle.x, c.middle.y, 0, 1), inf));
            add(new Everywhere(c.middle));
        }
        std::vector<std::vector<Received>> out(bodies.size());
        const unsigned firstId = bodies.front()->getId();
        for (int step = 0; step < 3; ++step) {
            world.deliverCollisions();
            world.walkObjects();
            world.releaseDead();
            server_->rewind();
            // A model moved after the walk: its own query uses its box of now.
            if (c.oddOnes)
                static_cast<Ball*>(bodies[1])->model_.setCenter(bodies[1]->position_ + vector4(3, 1, 0, 0));
            world.collisionPhase();
            if (check && step == 2) {
                // Once the helpers are done: the queries switch the index off and on.
                world.deliverCollisions();
                checkQueries(world, bodies);
            }
        }
        world.deliverCollisions();
        for (std::size_t i = 0; i < bodies.size(); ++i)
            for (Message* m : bodies[i]->getMessages())
                if (m->getKind() == Message::COLLIDE) {
                    const auto* cm = static_cast<CollideMessage*>(m);
                    Received r{cm->getFrom()->getId() - firstId, {}, {}, cm->getDepth()};
                    std::memcpy(r.position, &cm->getPosition(), sizeof r.position);
                    std::memcpy(r.normal, &cm->getNormal(), sizeof r.normal);
                    out[i].push_back(r);
                }
        return out;
    }

    // Every solid's box, as the phase asked it, answered from the index and from the grid.
    void checkQueries(World& world, const std::vector<Body*>& bodies)
    {
        for (Body* b : bodies) {
            vesk::ICollisionModel* model = b->getCollisionModel();
            const vesk::Box box = model->getBoundingBox();
            world.setCollisionIndex(true);
            const std::vector<GameObject*> indexed = world.getSolidsTouching(box, b->getId(), true);
            world.setCollisionIndex(false);
            const std::vector<GameObject*> gridded = world.getSolidsTouching(box, b->getId(), true);
            EXPECT_EQ(indexed, gridded) << "query of solid " << b->getId() - bodies.front()->getId();
            ++queries_;
            found_ += gridded.size();
        }
        world.setCollisionIndex(true);
    }

    vesk::Ref<MessageServer> server_;
    std::size_t queries_ = 0, found_ = 0;
};

TEST_P(CollisionIndexTest, GivesEverySolidTheContactsOfTheGrid)
{
    const auto byGrid = play(false, 1, false);
    const auto byIndex = play(true, 1, true);
    const auto byIndexThreads = play(true, 4, true);
    ASSERT_EQ(byIndex.size(), byGrid.size());
    std::size_t contacts = 0;
    for (std::size_t i = 0; i < byGrid.size(); ++i) {
        EXPECT_TRUE(byIndex[i] == byGrid[i]) << "body " << i;
        EXPECT_TRUE(byIndexThreads[i] == byGrid[i]) << "body " << i << " with threads";
        contacts += byGrid[i].size();
    }
    // The scene is one where things meet.
    EXPECT_GT(contacts, byGrid.size() / 2);
    EXPECT_GT(found_, queries_ / 2);
}

// However the index is split into bands and in whatever order they are built, every slot's
// partners and every query's answer are those of the index built whole.
TEST(CollisionIndexBands, AnySplitGivesTheAnswersOfTheWhole)
{
    const vector4 lo(-1500, -1500, -1500, 1), hi(1500, 1500, 1500, 1);
    vesk::Random random(11);
    struct Added {
        vesk::Box box;
        vesk::GridCell from, to;
    };
    std::vector<Added> added;
    // Piles around a few places and boxes over many cells and both grids' borders.
    for (int i = 0; i < 900; ++i) {
        const float cx = static_cast<float>(-300 + 290 * (i % 3)), cy = static_cast<float>(-200 + 190 * (i % 4));
        const vector4 c(cx + static_cast<float>(random.nextReal()) * 80, cy + static_cast<float>(random.nextReal()) * 80,
                        0, 1);
        const float r = i % 50 == 0 ? 70.0f : 2.0f + 6.0f * static_cast<float>(random.nextReal());
        const vesk::Box box(c + vector4(r, r, r, 0), c - vector4(r, r, r, 0));
        // The game grid's 30-unit cells, as the world gives them.
        auto cell = [](float v) { return static_cast<int>((v + 1500) / 30); };
        added.push_back({box, {cell(box.minimum().x), cell(box.minimum().y), 0},
                         {cell(box.maximum().x), cell(box.maximum().y), 0}});
    }
    auto make = [&](CollisionIndex& index) {
        for (std::size_t i = 0; i < added.size(); ++i)
            index.add(static_cast<unsigned>(i + 1), reinterpret_cast<GameObject*>(i + 1), added[i].box, true,
                      added[i].from, added[i].to);
    };
    auto answers = [&](const CollisionIndex& index) {
        std::vector<std::vector<GameObject*>> out;
        std::vector<unsigned> ids;
        for (std::size_t i = 0; i < added.size(); ++i) {
            std::vector<GameObject*> own, other;
            EXPECT_TRUE(index.findFor(static_cast<std::uint32_t>(i), added[i].box, added[i].from, added[i].to,
                                      static_cast<unsigned>(i + 1), own, ids));
            // A query that is not the solid's own: the cells are read.
            EXPECT_TRUE(index.find(added[i].box, added[i].from, added[i].to, 0, other, ids));
            out.push_back(own);
            out.push_back(other);
        }
        return out;
    };
    CollisionIndex whole(lo, hi);
    make(whole);
    whole.build();
    const auto expected = answers(whole);
    std::size_t partners = 0;
    for (std::size_t i = 0; i < expected.size(); i += 2)
        partners += expected[i].size();
    ASSERT_GT(partners, added.size());
    // A shared phase whose helpers never come (late to wake, or busy elsewhere): the main thread
    // builds every band itself and closes the phase without waiting for them; a helper that
    // comes after the close finds nothing to do.
    {
        CollisionIndex shared(lo, hi);
        make(shared);
        CollisionWork work(2);
        const std::vector<Solid*> noSolids;
        work.assign(noSolids, {}, 1);
        SharedPhase phase;
        phase.open(shared, shared.prepare(6), work, nullptr, 0);
        phase.buildIndex();
        work.work(0);
        phase.close();
        phase.join(1);
        EXPECT_TRUE(answers(shared) == expected) << "main thread alone";
    }
    for (std::size_t parts : {2u, 3u, 7u, 40u, 1000u}) {
        CollisionIndex split(lo, hi);
        make(split);
        const std::size_t bands = split.prepare(parts);
        EXPECT_LE(bands, parts);
        EXPECT_GT(bands, 1u);
        for (std::size_t b = bands; b-- > 0;)
            split.buildPart(b);
        split.finishBuild();
        EXPECT_TRUE(answers(split) == expected) << parts << " parts";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, CollisionIndexTest,
    ::testing::Values(SceneCase{"pile", 300, 12, vector4(5, -7, 0, 1), 0, 6, 0, false},
                      SceneCase{"field", 800, 200, vector4(0, 0, 0, 1), 30, 7, 0, true},
                      SceneCase{"borders", 400, 64, vector4(-16, 30, 0, 1), 10, 6, 2, true},
                      SceneCase{"cornerOfGrid", 300, 40, vector4(1490, -1490, 0, 1), 10, 8, 1, true},
                      SceneCase{"fast", 300, 4, vector4(-700, 400, 0, 1), 0, 0.5f, 0.5f, false}),
    [](const ::testing::TestParamInfo<SceneCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace trenzel
