// The heavy fighter: its parts and their lives, one group for all of them, large terrain
// breaking a part outright while small obstacles only wear it, and what its controllers see of
// the parts that are left.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/HeavyFighter.h"
#include "content/tests/ContentFixture.h"
#include "world/Box.h"
#include "world/HaveBoxCollision.h"
#include "world/HavePosition.h"

namespace trenzel::test {

namespace {

// Terrain of any size, only ever touched here.
class Block : public HaveBoxCollision<Box<HavePosition<IGround>>> {
public:
    Block(const vesk::vector4& centre, const vesk::vector4& halfExtents)
    {
        setBox(vesk::Box(halfExtents));
        setPosition(centre);
        getGame().registerObject(this);
    }
};

const vesk::vector4 field(0, 150, 0, 1);

// Facing +x; the direction's nudge off the x axis moves the parts by far less than a unit.
HeavyFighter* heavyAt(const vesk::vector4& p)
{
    auto* h = new HeavyFighter;
    h->setPosition(p);
    h->setDirection(vesk::vector4(1, 0, 0, 0));
    return h;
}

bool sameBox(const vesk::Box& a, const vesk::Box& b)
{
    for (int k = 0; k < 3; ++k)
        if (a.minimum()[k] != b.minimum()[k] || a.maximum()[k] != b.maximum()[k])
            return false;
    return true;
}

vesk::Box corners(float x0, float y0, float z0, float x1, float y1, float z1)
{
    return vesk::Box(vesk::vector4(x0, y0, z0, 1), vesk::vector4(x1, y1, z1, 1));
}

// Which part a case is about: 0 nose, 1 and 2 the side parts, 3 and 4 the arms.
BasicEnemy* partOf(HeavyFighter* h, int which)
{
    switch (which) {
    case 0: return h->getNose();
    case 1: return h->getSide(0);
    case 2: return h->getSide(1);
    case 3: return h->getArm(0);
    default: return h->getArm(1);
    }
}

} // namespace

class HeavyFighterTest : public ContentTest {};

struct PartCase {
    const char* name;
    int which;
    float life;
    vesk::Box box;
};

class HeavyFighterPartTest : public HeavyFighterTest, public ::testing::WithParamInterface<PartCase> {};

TEST_P(HeavyFighterPartTest, EachPartHasItsLifeAndBoxInTheFightersGroup)
{
    start();
    HeavyFighter* h = heavyAt(field);
    HeavyFighter* other = heavyAt(field + vesk::vector4(0, 400, 0, 0));
    BasicEnemy* part = partOf(h, GetParam().which);
    ASSERT_NE(part, nullptr);
    EXPECT_FLOAT_EQ(part->getLife(), GetParam().life);
    EXPECT_TRUE(sameBox(part->getBox(), GetParam().box));
    EXPECT_EQ(part->getParent(), h);
    EXPECT_EQ(part->getGroup(), h->getGroup());
    EXPECT_NE(h->getGroup(), other->getGroup());
    EXPECT_FLOAT_EQ(part->getDrawPriority(), 1.1f);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, HeavyFighterPartTest,
    ::testing::Values(PartCase{"nose", 0, 60, corners(20, -15, -20, 120, 15, 20)},
                      PartCase{"side0", 1, 35, corners(-35, 15, -15, 50, 40, 15)},
                      PartCase{"side1", 2, 35, corners(-35, -40, -15, 50, -15, 15)},
                      PartCase{"arm0", 3, 50, corners(-100, 40, -20, 0, 70, 20)},
                      PartCase{"arm1", 4, 50, corners(-100, -70, -20, 0, -40, 20)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeavyFighterTest, TheCoreIsSmallAndWorthEightyCharge)
{
    start();
    HeavyFighter* h = heavyAt(field);
    EXPECT_FLOAT_EQ(h->getLife(), 20);
    EXPECT_FLOAT_EQ(h->getChargeAward(), 80);
    EXPECT_TRUE(sameBox(h->getBox(), corners(-10, -10, -10, 10, 10, 10)));
    EXPECT_TRUE(sameBox(h->getBound(), corners(-1400, -1400, -1400, 1400, 1400, 1400)));
    EXPECT_FLOAT_EQ(h->getDrawPriority(), 1.1f);
    // A later group for the whole fighter sets every part's.
    h->setGroup(12345);
    for (int which = 0; which < 5; ++which)
        EXPECT_EQ(partOf(h, which)->getGroup(), 12345u);
}

struct ContactCase {
    const char* name;
    int which;
    // A plate touching only that part, relative to the fighter, and the plate's half extents;
    // half extents whose volume is 1,000,000 break the part.
    vesk::vector4 centre;
    vesk::vector4 halfExtents;
    bool breaks;
};

class HeavyFighterContactTest : public HeavyFighterTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(HeavyFighterContactTest, LargeTerrainBreaksAPartSmallOnlyWearsIt)
{
    start();
    HeavyFighter* h = heavyAt(field);
    const ContactCase& c = GetParam();
    BasicEnemy* part = partOf(h, c.which);
    const float life = part->getLife();
    const unsigned id = part->getId();
    new Block(field + c.centre, c.halfExtents);
    step(10);
    GameObject* still = game_->findObject(id);
    if (c.breaks) {
        EXPECT_TRUE(!still || still->isDestroyed());
        EXPECT_EQ(partOf(h, c.which), nullptr);
    } else {
        ASSERT_NE(still, nullptr);
        EXPECT_FALSE(part->isDestroyed());
        // 0.1 for each frame of contact: the first contact arrives a step late.
        EXPECT_LT(part->getLife(), life - 0.5f);
        EXPECT_GT(part->getLife(), life - 1.05f);
    }
    // Nothing else is touched.
    EXPECT_FLOAT_EQ(h->getLife(), 20);
    EXPECT_FALSE(h->isDestroyed());
    for (int which = 0; which < 5; ++which) {
        if (which != c.which) {
            EXPECT_NE(partOf(h, which), nullptr) << which;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Plates, HeavyFighterContactTest,
    ::testing::Values(
        ContactCase{"noseLarge", 0, vesk::vector4(120, 0, 0, 0), vesk::vector4(5, 500, 50, 0), true},
        ContactCase{"noseSmall", 0, vesk::vector4(120, 0, 0, 0), vesk::vector4(5, 10, 10, 0), false},
        ContactCase{"side0Large", 1, vesk::vector4(50, 270, 0, 0), vesk::vector4(5, 250, 100, 0), true},
        ContactCase{"side1Small", 2, vesk::vector4(50, -30, 0, 0), vesk::vector4(5, 10, 10, 0), false},
        ContactCase{"arm0Small", 3, vesk::vector4(-100, 55, 0, 0), vesk::vector4(5, 10, 10, 0), false},
        ContactCase{"arm1Large", 4, vesk::vector4(-100, -295, 0, 0), vesk::vector4(5, 250, 100, 0), true},
        // Just under the size that breaks.
        ContactCase{"arm1AlmostLarge", 4, vesk::vector4(-100, -295, 0, 0), vesk::vector4(5, 249, 100, 0), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeavyFighterTest, DestroyingTheCoreBreaksEveryPart)
{
    start();
    HeavyFighter* h = heavyAt(field);
    std::vector<unsigned> parts;
    for (int which = 0; which < 5; ++which)
        parts.push_back(partOf(h, which)->getId());
    send().sendDestroy(nullptr, h, DestroyMessage::NORMAL);
    step(3);
    for (unsigned id : parts)
        EXPECT_EQ(game_->findObject(id), nullptr);
}

namespace {

// Notes what a behaviour sees of the fighter each frame.
class Probe : public HeavyFighter_Controler<Probe> {
public:
    Probe() : HeavyFighter_Controler(&Probe::look) {}
    void look()
    {
        for (int i = 0; i < 2; ++i) {
            sides_[i] = hasSide(i);
            arms_[i] = hasArm(i);
            armAt_[i] = armPosition(i);
            sideAt_[i] = sidePosition(i);
        }
        direction_ = worldDirection();
        group_ = group();
    }
    bool sides_[2] = {};
    bool arms_[2] = {};
    vesk::vector4 armAt_[2];
    vesk::vector4 sideAt_[2];
    vesk::vector4 direction_;
    unsigned group_ = 0;
};

} // namespace

TEST_F(HeavyFighterTest, ItsControlerSeesWhichPartsAreLeftAndWhereTheyAre)
{
    start();
    HeavyFighter* h = heavyAt(field);
    // Facing down: its +y side is on the world's +x side.
    h->setDirection(vesk::vector4(0, -1, 0, 0));
    vesk::Ref<Probe> probe(new Probe);
    h->setControler(probe.get());
    step();
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(probe->sides_[i]);
        EXPECT_TRUE(probe->arms_[i]);
    }
    EXPECT_NEAR(probe->armAt_[0].x, field.x + 55, 1e-3f);
    EXPECT_NEAR(probe->armAt_[0].y, field.y + 50, 1e-3f);
    EXPECT_NEAR(probe->sideAt_[1].x, field.x - 27.5f, 1e-3f);
    EXPECT_NEAR(probe->sideAt_[1].y, field.y - 7.5f, 1e-3f);
    EXPECT_NEAR(probe->direction_.y, -1, 1e-6f);
    EXPECT_EQ(probe->group_, h->getGroup());

    send().sendDestroy(nullptr, h->getSide(1), DestroyMessage::NORMAL);
    send().sendDestroy(nullptr, h->getArm(0), DestroyMessage::NORMAL);
    step(2);
    EXPECT_TRUE(probe->sides_[0]);
    EXPECT_FALSE(probe->sides_[1]);
    EXPECT_FALSE(probe->arms_[0]);
    EXPECT_TRUE(probe->arms_[1]);
    EXPECT_FALSE(h->isDestroyed());
}

} // namespace trenzel::test
