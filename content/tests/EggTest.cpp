// The egg: its six shell parts, the arrival with two eased turns, the open and shut shell, the
// load of each kind (mines only from the sides whose part is left), backing away and being
// killed, and how what it touches wears the shell and, once the shell is gone, the core.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/Egg.h"
#include "content/Mine.h"
#include "content/Missile.h"
#include "content/tests/ContentFixture.h"
#include "player/LaserBit.h"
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

vesk::vector4 turned(const vesk::vector4& v, float degrees)
{
    const double r = degrees * 3.14159265358979323846 / 180.0;
    return vesk::vector4(static_cast<float>(v.x * std::cos(r) - v.y * std::sin(r)),
                         static_cast<float>(v.x * std::sin(r) + v.y * std::cos(r)), v.z, 0);
}

template <class T>
std::vector<T*> live(Game& game)
{
    std::vector<T*> found;
    for (const auto& e : game.getObjects())
        if (auto* o = dynamic_cast<T*>(e.second); o && !o->isKilled())
            found.push_back(o);
    return found;
}

Egg* eggAt(const vesk::vector4& p, const vesk::vector4& direction)
{
    auto* e = new Egg;
    e->setPosition(p);
    e->setDirection(direction);
    return e;
}

Egg_Controler* makeControler(int kind, float distance, bool followScroll)
{
    if (kind == 0)
        return new Egg_Mine(distance, followScroll);
    if (kind == 1)
        return new Egg_Missile(distance, followScroll);
    return new Egg_Laser(distance, followScroll);
}

} // namespace

class EggTest : public ContentTest {};

TEST_F(EggTest, TheCoreSitsInsideSixShellPartsOfItsGroup)
{
    start();
    Egg* e = eggAt(vesk::vector4(0, 100, 0, 1), vesk::vector4(1, 0, 0, 0));
    Egg* other = eggAt(vesk::vector4(0, 400, 0, 1), vesk::vector4(1, 0, 0, 0));
    EXPECT_FLOAT_EQ(e->getLife(), 5);
    EXPECT_FLOAT_EQ(e->getChargeAward(), 25);
    EXPECT_FLOAT_EQ(e->getBox().maximum().x, 10);
    EXPECT_FLOAT_EQ(e->getDrawPriority(), 1.1f);
    EXPECT_NE(e->getGroup(), other->getGroup());
    for (int i = 0; i < Egg::partCount; ++i) {
        ASSERT_NE(e->getPart(i), nullptr);
        EXPECT_EQ(e->getPart(i)->getParent(), e);
        EXPECT_EQ(e->getPart(i)->getGroup(), e->getGroup());
        // Each part lies outside the core along its axis.
        const vesk::vector4 c = Egg::partBoxes[i].center();
        EXPECT_GT(c.x * Egg::partAxes[i].x + c.y * Egg::partAxes[i].y + c.z * Egg::partAxes[i].z, 10.0f) << i;
    }
    // Parts 0 and 1 are the +y and −y sides.
    EXPECT_GT(Egg::partBoxes[0].center().y, 10.0f);
    EXPECT_LT(Egg::partBoxes[1].center().y, -10.0f);
}

struct PathCase {
    const char* name;
    int kind;
    float distance;
    vesk::vector4 direction;
    bool followScroll;
};

class EggPathTest : public EggTest, public ::testing::WithParamInterface<PathCase> {};

// Arrives d along its first direction in 180 frames turning twice round, holds 220 frames with
// the shell open from the first to the 120th, backs 300 away in 120 frames and is killed.
TEST_P(EggPathTest, ArrivesTurningTwiceHoldsThenBacksAwayAndIsKilled)
{
    const PathCase& c = GetParam();
    Game& game = start();
    const vesk::vector4 p0(-100, 50, 0, 1);
    Egg* e = eggAt(p0, c.direction);
    const vesk::vector4 d0 = e->getDirection();
    e->setControler(makeControler(c.kind, c.distance, c.followScroll));
    const vesk::vector4 scroll = c.followScroll ? getScrollVelocity() : vesk::vector4();
    auto expectAt = [&](const vesk::vector4& p, int frames, const char* when) {
        const vesk::vector4 want = p + scroll * static_cast<float>(frames);
        EXPECT_NEAR(e->getRelativePosition().x, want.x, 2e-3f) << when;
        EXPECT_NEAR(e->getRelativePosition().y, want.y, 2e-3f) << when;
    };
    step(90);
    expectAt(p0 + d0 * (c.distance * std::sin(3.14159265f / 4)), 90, "half way");
    const vesk::vector4 half = turned(d0, 720 * std::sin(3.14159265f / 4));
    EXPECT_NEAR(e->getDirection().x, half.x, 1e-4f);
    EXPECT_NEAR(e->getDirection().y, half.y, 1e-4f);
    EXPECT_FALSE(e->isOpening());
    step(90);
    const vesk::vector4 there = p0 + d0 * c.distance;
    expectAt(there, 180, "arrived");
    EXPECT_NEAR(e->getDirection().x, d0.x, 1e-4f);
    EXPECT_NEAR(e->getDirection().y, d0.y, 1e-4f);
    EXPECT_FALSE(e->isOpening());
    step();
    EXPECT_TRUE(e->isOpening());
    step(Egg::openOut);
    EXPECT_FLOAT_EQ(e->getOpening(), Egg::openOut);
    step(Egg_Controler::closeAt - 1 - static_cast<int>(Egg::openOut) - 1);
    EXPECT_TRUE(e->isOpening());
    step();
    EXPECT_FALSE(e->isOpening());
    // Standing (but for the scroll) until it backs away on its 220th frame.
    step(Egg_Controler::backAt - Egg_Controler::closeAt - 1);
    expectAt(there, 180 + Egg_Controler::backAt - 1, "holding");
    EXPECT_FLOAT_EQ(e->getOpening(), 0.0f);
    step();
    step(60);
    // cos eases: a slow start, 300 × (1 − cos 45°) back after 60 of its 120 frames.
    expectAt(there - d0 * (300 * (1 - std::cos(3.14159265f / 4))), 180 + Egg_Controler::backAt + 60, "backing");
    const unsigned id = e->getId();
    step(59);
    EXPECT_FALSE(e->isKilled());
    expectAt(there - d0 * (300 * (1 - std::cos(3.14159265f * 119 / 240))), 180 + Egg_Controler::backAt + 119, "almost");
    step();
    EXPECT_TRUE(!game.findObject(id) || e->isKilled());
    step();
    EXPECT_EQ(game.findObject(id), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, EggPathTest,
    ::testing::Values(PathCase{"mineDown", 0, 300, vesk::vector4(0, -1, 0, 0), false},
                      PathCase{"missileSlanted", 1, 300, vesk::vector4(0.6f, 0.8f, 0, 0), false},
                      PathCase{"laserShortScrolled", 2, 120, vesk::vector4(-1, 0, 0, 0), true}),
    [](const auto& info) { return std::string(info.param.name); });

struct LoadCase {
    const char* name;
    int kind;
    // Shell parts taken off before it starts.
    std::vector<int> gone;
    int expected;
};

class EggLoadTest : public EggTest, public ::testing::WithParamInterface<LoadCase> {};

// The load leaves on the first frame of the hold: two mini burst mines from (0, ±25) but only
// from a side whose part is left, two missiles from (−15, ±25), two laser bits from (0, ±25)
// gliding 60 ahead in 40 frames.
TEST_P(EggLoadTest, TheLoadLeavesOnceFromWhereItIsTold)
{
    const LoadCase& c = GetParam();
    Game& game = start();
    // Facing down: its +y side is on the world's +x side.
    Egg* e = eggAt(vesk::vector4(0, 200, 0, 1), vesk::vector4(0, -1, 0, 0));
    for (int i : c.gone)
        send().sendDestroy(nullptr, e->getPart(i), DestroyMessage::QUIET);
    step();
    e->setControler(makeControler(c.kind, 300, false));
    auto count = [&] {
        if (c.kind == 0)
            return live<MiniBurstMine>(game).size();
        if (c.kind == 1)
            return live<Missile>(game).size();
        return live<LaserBit>(game).size();
    };
    step(Egg_Controler::arriveFrames);
    EXPECT_EQ(count(), 0u);
    const vesk::vector4 at = e->getPosition();
    const vesk::vector4 d = e->getDirection();
    // The egg's +y axis in the world: d turned by +90°.
    const vesk::vector4 side = turned(d, 90);
    step();
    ASSERT_EQ(count(), static_cast<std::size_t>(c.expected));
    if (c.kind == 0) {
        for (MiniBurstMine* m : live<MiniBurstMine>(game)) {
            // Where it was dropped, one frame of its push and homing later at most.
            const vesk::vector4 off = m->getPosition() - at;
            const float along = off.x * side.x + off.y * side.y;
            const bool plus = along > 0;
            EXPECT_NEAR(std::fabs(along), 25, 2.6f);
            // Never from a side whose part is gone.
            for (int i : c.gone)
                EXPECT_FALSE((i == 0 && plus) || (i == 1 && !plus));
            EXPECT_EQ(m->getGroup(), e->getGroup());
        }
    } else if (c.kind == 1) {
        for (Missile* m : live<Missile>(game)) {
            const vesk::vector4 off = m->getLaunchStart() - at;
            EXPECT_NEAR(off.x * d.x + off.y * d.y, -15, 1e-3f);
            EXPECT_NEAR(std::fabs(off.x * side.x + off.y * side.y), 25, 1e-3f);
            EXPECT_NEAR(m->getDirection().y, -1, 1e-5f);
            EXPECT_EQ(m->getGroup(), e->getGroup());
        }
    } else {
        std::vector<LaserBit*> bits = live<LaserBit>(game);
        for (LaserBit* b : bits) {
            EXPECT_EQ(b->getOwner(), e);
            EXPECT_EQ(b->getTravel(), 40);
        }
        step(45);
        for (LaserBit* b : bits) {
            const vesk::vector4 off = b->getPosition() - at;
            EXPECT_NEAR(off.x * d.x + off.y * d.y, 60, 0.1f);
            EXPECT_NEAR(std::fabs(off.x * side.x + off.y * side.y), 25, 1e-3f);
        }
    }
    // Nothing more for the rest of the hold.
    const std::size_t released = count();
    step(Egg_Controler::backAt - 50);
    EXPECT_LE(count(), released);
}

INSTANTIATE_TEST_SUITE_P(Loads, EggLoadTest,
                         ::testing::Values(LoadCase{"mines", 0, {}, 2}, LoadCase{"minesPlusSideGone", 0, {0}, 1},
                                           LoadCase{"minesMinusSideGone", 0, {1}, 1},
                                           LoadCase{"minesBothSidesGone", 0, {0, 1}, 0},
                                           LoadCase{"minesOtherPartsGone", 0, {2, 3, 4, 5}, 2},
                                           LoadCase{"missilesSidesGone", 1, {0, 1}, 2}, LoadCase{"lasers", 2, {}, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Pressed against small terrain the shell wears 0.1 a frame and the core nothing; large terrain
// breaks a part at once; with the shell gone the core wears 1 a frame.
TEST_F(EggTest, TheShellWearsAndBreaksOnTerrainAndShieldsTheCoreUntilItIsGone)
{
    Game& game = start();
    const vesk::vector4 at(0, 100, 0, 1);
    Egg* e = eggAt(at, vesk::vector4(0, 1, 0, 0));
    // A small plate against the core and the upper part (4): only the part wears.
    new Block(at + vesk::vector4(0, 0, 12, 0), vesk::vector4(5, 5, 3, 0));
    step(10);
    ASSERT_NE(e->getPart(4), nullptr);
    EXPECT_LT(e->getPart(4)->getLife(), Egg::partLife - 0.5f);
    EXPECT_GT(e->getPart(4)->getLife(), Egg::partLife - 1.05f);
    EXPECT_FLOAT_EQ(e->getLife(), 5);

    // A slab of 1,000,000 touching part 3 (behind) breaks it outright.
    const unsigned back = e->getPart(3)->getId();
    new Block(at + vesk::vector4(0, -22, 0, 0), vesk::vector4(250, 5, 200, 0));
    step(3);
    EXPECT_TRUE(!game.findObject(back) || e->getPart(3) == nullptr);
    EXPECT_EQ(e->getPart(3), nullptr);
    EXPECT_FLOAT_EQ(e->getLife(), 5);

    // Shell gone: the first plate wears the core by 1 a frame.
    for (int i = 0; i < Egg::partCount; ++i)
        if (e->getPart(i))
            send().sendDestroy(nullptr, e->getPart(i), DestroyMessage::QUIET);
    step(2);
    EXPECT_FALSE(e->hasShell());
    const float before = e->getLife();
    step(2);
    EXPECT_NEAR(e->getLife(), before - 2, 1e-4f);
}

} // namespace trenzel::test
