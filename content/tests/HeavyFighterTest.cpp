// The heavy fighter: its parts and their lives, one group for all of them, large terrain
// breaking a part outright while small obstacles only wear it, and what its controllers see of
// the parts that are left.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "content/HeavyFighter.h"
#include "content/HeavyFighterControlers.h"
#include "content/Missile.h"
#include "content/tests/HeavyFighterSteps.h"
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

class HeavyFighterTest : public HeavyFighterFixture {};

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

struct GlideCase {
    const char* name;
    vesk::vector4 direction;
    bool followScroll;
};

class HeavyFighterGlideTest : public HeavyFighterTest, public ::testing::WithParamInterface<GlideCase> {};

// Sine-eased, the glide lands exactly 400 along the first direction on its 180th frame.
TEST_P(HeavyFighterGlideTest, MissilesGlideEndsExactlyFourHundredAhead)
{
    start();
    const vesk::vector4 p0(-100, 0, 0, 1);
    HeavyFighter* h = heavyAt(p0);
    h->setDirection(GetParam().direction);
    const vesk::vector4 d0 = h->getDirection();
    h->setControler(new HeavyFighter_Missiles(GetParam().followScroll));
    const vesk::vector4 scroll = GetParam().followScroll ? getScrollVelocity() : vesk::vector4();
    step(179);
    EXPECT_GT(vesk::length(p0 + d0 * 400.0f + scroll * 179.0f - h->getRelativePosition()), 1e-3f);
    step();
    const vesk::vector4 end = p0 + d0 * 400.0f + scroll * 180.0f;
    EXPECT_NEAR(h->getRelativePosition().x, end.x, 2e-3f);
    EXPECT_NEAR(h->getRelativePosition().y, end.y, 2e-3f);
    // Standing (but for the scroll) while it fires.
    step(30);
    EXPECT_NEAR(h->getRelativePosition().x, end.x + scroll.x * 30, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(Directions, HeavyFighterGlideTest,
                         ::testing::Values(GlideCase{"right", vesk::vector4(1, 0, 0, 0), false},
                                           GlideCase{"upLeft", vesk::vector4(-0.6f, 0.8f, 0, 0), false},
                                           GlideCase{"scrolled", vesk::vector4(0, -1, 0, 0), true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct VolleyCase {
    const char* name;
    // Removed before the glide: side parts 1, 2 and arms 3, 4 (partOf's numbering).
    std::vector<int> gone;
    // Missiles from each volley.
    int perVolley;
};

class HeavyFighterVolleyTest : public HeavyFighterTest, public ::testing::WithParamInterface<VolleyCase> {};

// Four volleys, 30, 90, 150 and 210 frames after the glide, from what is left of the side parts
// (at (45, ±30) in the fighter's frame, swinging 30 ahead) and the arms (from their centres,
// swinging 50 back and out).
TEST_P(HeavyFighterVolleyTest, EachVolleyComesFromThePartsThatAreLeft)
{
    const VolleyCase& c = GetParam();
    start();
    HeavyFighter* h = heavyAt(vesk::vector4(-400, 0, 0, 1));
    for (int which : c.gone)
        send().sendDestroy(nullptr, partOf(h, which), DestroyMessage::QUIET);
    step();
    h->setControler(new HeavyFighter_Missiles);
    const int glide = HeavyFighter_Missiles::glideFrames;
    step(glide + 29);
    EXPECT_EQ(allOf<BurstMissile>().size(), 0u);
    step();
    const std::vector<BurstMissile*> first = allOf<BurstMissile>();
    ASSERT_EQ(first.size(), static_cast<std::size_t>(c.perVolley));
    step();
    // Where each expected missile starts, and its swing in the fighter's (= the world's) frame.
    std::vector<std::pair<vesk::vector4, vesk::vector4>> expected;
    const vesk::vector4 at = h->getPosition();
    for (int i = 0; i < 2; ++i) {
        const float y = i == 0 ? 1.0f : -1.0f;
        if (partOf(h, 1 + i))
            expected.push_back({at + vesk::vector4(45, 30 * y, 0, 0), vesk::vector4(30, 0, 0, 0)});
        if (partOf(h, 3 + i))
            expected.push_back({at + vesk::vector4(-50, 55 * y, 0, 0), turned(vesk::vector4(50, 0, 0, 0), 135 * y)});
    }
    ASSERT_EQ(expected.size(), first.size());
    for (const auto& [start, swing] : expected) {
        int matches = 0;
        for (BurstMissile* m : first)
            if (vesk::length(m->getLaunchStart() - start) < 0.2f && vesk::length(m->getLaunchSwing() - swing) < 0.1f) {
                ++matches;
                EXPECT_EQ(m->getGroup(), h->getGroup());
                EXPECT_NEAR(m->getDirection().x, 1, 1e-5f);
            }
        EXPECT_EQ(matches, 1) << start.x << ", " << start.y;
    }
    for (int volley = 1; volley < 4; ++volley) {
        // The first step after the first volley is already taken.
        step(volley == 1 ? 58 : 59);
        const std::size_t before = allOf<BurstMissile>().size();
        step();
        EXPECT_EQ(allOf<BurstMissile>().size(), before + c.perVolley) << volley;
    }
    // No more after the fourth.
    const std::size_t after = allOf<BurstMissile>().size();
    step(HeavyFighter_Missiles::fireFrames - 210);
    EXPECT_LE(allOf<BurstMissile>().size(), after);
}

INSTANTIATE_TEST_SUITE_P(Parts, HeavyFighterVolleyTest,
                         ::testing::Values(VolleyCase{"whole", {}, 4}, VolleyCase{"side1Gone", {2}, 3},
                                           VolleyCase{"arm0Gone", {3}, 3}, VolleyCase{"sidesGone", {1, 2}, 2},
                                           VolleyCase{"onlyTheNose", {1, 2, 3, 4}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// From its 300th firing frame it turns half round with cosine easing; then it leaves along the
// new heading, 0.03 a frame faster each frame, and is killed (not destroyed) on the 200th.
TEST_F(HeavyFighterTest, MissilesTurnsHalfRoundThenLeavesAndIsKilled)
{
    start();
    HeavyFighter* h = heavyAt(vesk::vector4(-400, 0, 0, 1));
    // Off the missiles' way: they would not touch it, but keep the test about the fighter.
    for (int which = 1; which < 5; ++which)
        send().sendDestroy(nullptr, partOf(h, which), DestroyMessage::QUIET);
    step();
    h->setDirection(vesk::vector4(0, 1, 0, 0));
    h->setControler(new HeavyFighter_Missiles);
    expectTurnsThenLeaves(h, {{300, 0}, {325, 90 * (1 - 0.8660254f)}, {375, 90}, {450, 180}});
}

} // namespace trenzel::test
