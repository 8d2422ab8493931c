// HeavyFighter_PutMines: the overshoot to 900 at frame 500 and back to sin 108° of it at 600,
// the burst mines at 150 only from the side parts that are left, the eased half turn from 450
// to 600, the arms' four missiles and the departure that ends in a kill at 270.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/HeavyFighter.h"
#include "content/HeavyFighterControlers.h"
#include "content/Mine.h"
#include "content/Missile.h"
#include "content/tests/ContentFixture.h"

namespace trenzel::test {

namespace {

constexpr float pi = 3.14159265f;

template <class T>
std::vector<T*> live(Game& game)
{
    std::vector<T*> found;
    for (const auto& e : game.getObjects())
        if (auto* o = dynamic_cast<T*>(e.second); o && !o->isKilled())
            found.push_back(o);
    return found;
}

vesk::vector4 turned(const vesk::vector4& v, float degrees)
{
    const double r = degrees * 3.14159265358979323846 / 180.0;
    return vesk::vector4(static_cast<float>(v.x * std::cos(r) - v.y * std::sin(r)),
                         static_cast<float>(v.x * std::sin(r) + v.y * std::cos(r)), v.z, 0);
}

// Which part: 1, 2 the side parts, 3, 4 the arms.
BasicEnemy* partOf(HeavyFighter* h, int which)
{
    switch (which) {
    case 1: return h->getSide(0);
    case 2: return h->getSide(1);
    case 3: return h->getArm(0);
    default: return h->getArm(1);
    }
}

} // namespace

class PutMinesTest : public ContentTest {};

struct StandCase {
    const char* name;
    vesk::vector4 direction;
};

class PutMinesStandTest : public PutMinesTest, public ::testing::WithParamInterface<StandCase> {};

// Standing at P₀ + 900 d₀ sin(90° k ÷ 500): past 900 · sin 45° at 250, the full 900 at 500 and
// back to 900 sin 108° at 600; its heading turns half round from 450 to 600 with cosine easing.
TEST_P(PutMinesStandTest, OvershootsAndSettlesWhileTurningHalfRound)
{
    start();
    const vesk::vector4 p0(0, 500, 0, 1);
    auto* h = new HeavyFighter;
    h->setPosition(p0);
    h->setDirection(GetParam().direction);
    for (int which = 1; which < 5; ++which)
        send().sendDestroy(nullptr, partOf(h, which), DestroyMessage::QUIET);
    step();
    const vesk::vector4 d0 = h->getDirection();
    h->setControler(new HeavyFighter_PutMines);
    const struct {
        int k;
        float along;
        float turn;
    } marks[] = {{1, 900 * std::sin(pi / 1000), 0},   {250, 900 * std::sin(pi / 4), 0},
                 {450, 900 * std::sin(pi * 0.45f), 0}, {500, 900, 90 * (1 - std::cos(pi / 3))},
                 {525, 900 * std::sin(pi * 0.525f), 90}, {600, 900 * std::sin(pi * 0.6f), 180}};
    int done = 0;
    for (const auto& m : marks) {
        step(m.k - done);
        done = m.k;
        const vesk::vector4 want = p0 + d0 * m.along;
        EXPECT_NEAR(h->getRelativePosition().x, want.x, 3e-3f) << m.k;
        EXPECT_NEAR(h->getRelativePosition().y, want.y, 3e-3f) << m.k;
        const vesk::vector4 heading = turned(d0, m.turn);
        // A heading along ±x is nudged by 0.001 off the axis.
        EXPECT_NEAR(h->getDirection().x, heading.x, 2e-3f) << m.k;
        EXPECT_NEAR(h->getDirection().y, heading.y, 2e-3f) << m.k;
    }
    // Then it leaves along the turned heading, 0.02 a frame faster each frame.
    const vesk::vector4 before = h->getRelativePosition();
    step(10);
    const vesk::vector4 gone = h->getRelativePosition() - before;
    const float travelled = 0.02f * 55;
    EXPECT_NEAR(gone.x, -d0.x * travelled, 1e-3f);
    EXPECT_NEAR(gone.y, -d0.y * travelled, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Directions, PutMinesStandTest,
                         ::testing::Values(StandCase{"down", vesk::vector4(0, -1, 0, 0)},
                                           StandCase{"slanted", vesk::vector4(0.6f, -0.8f, 0, 0)}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DropCase {
    const char* name;
    std::vector<int> gone;
    int mines;
    int missiles;
};

class PutMinesDropTest : public PutMinesTest, public ::testing::WithParamInterface<DropCase> {};

// At frame 150 a burst mine from (−40, ±30) of each side part that is left, thrown back along
// the heading at 4; on the first frame after the stand two burst missiles from each arm that
// is left, swinging 75 and 150 turned ±135°; killed (not destroyed) at the departure's 270th.
TEST_P(PutMinesDropTest, MinesAndMissilesOnlyFromThePartsThatAreLeft)
{
    const DropCase& c = GetParam();
    Game& game = start();
    auto* h = new HeavyFighter;
    h->setPosition(vesk::vector4(0, 600, 0, 1));
    h->setDirection(vesk::vector4(0, -1, 0, 0));
    for (int which : c.gone)
        send().sendDestroy(nullptr, partOf(h, which), DestroyMessage::QUIET);
    step();
    h->setControler(new HeavyFighter_PutMines);
    step(149);
    EXPECT_TRUE(live<BurstMine>(game).empty());
    const vesk::vector4 at = h->getPosition();
    const vesk::vector4 d = h->getDirection();
    step();
    std::vector<BurstMine*> mines = live<BurstMine>(game);
    ASSERT_EQ(mines.size(), static_cast<std::size_t>(c.mines));
    for (BurstMine* m : mines) {
        // One frame of flight at most since it was dropped.
        const vesk::vector4 off = m->getPosition() - at - d * (-40.0f);
        // The fighter's +y side is the world's +x while it heads down.
        const bool plus = off.x > 0;
        EXPECT_NEAR(std::fabs(off.x), 30, 0.1f);
        EXPECT_NEAR(off.y, 0, 5.0f);
        for (int which : c.gone)
            EXPECT_FALSE((which == 1 && plus) || (which == 2 && !plus));
        // Thrown back against the heading, faster than a mine cruises.
        const vesk::vector4 v = m->getVelocity();
        EXPECT_GT(v.y, 3.0f);
        EXPECT_EQ(m->getGroup(), h->getGroup());
    }
    step(450);
    EXPECT_TRUE(live<BurstMissile>(game).empty());
    step();
    std::vector<BurstMissile*> missiles = live<BurstMissile>(game);
    ASSERT_EQ(missiles.size(), static_cast<std::size_t>(c.missiles));
    // Heading up now; the swings, in the missile's own frame.
    std::set<int> swings;
    for (BurstMissile* m : missiles) {
        EXPECT_NEAR(m->getDirection().y, 1, 1e-3f);
        EXPECT_EQ(m->getGroup(), h->getGroup());
        const vesk::vector4 s = m->getLaunchOffset();
        const float length = vesk::length(s);
        EXPECT_TRUE(std::fabs(length - 75) < 1e-3f || std::fabs(length - 150) < 1e-3f) << length;
        EXPECT_NEAR(std::fabs(std::atan2(s.y, s.x)) * 180 / pi, 135, 1e-2f);
        swings.insert(static_cast<int>(std::lround(length)) * (s.y > 0 ? 1 : -1));
    }
    EXPECT_EQ(swings.size(), missiles.size());
    const unsigned id = h->getId();
    step(268);
    EXPECT_FALSE(h->isKilled());
    step();
    EXPECT_TRUE(h->isKilled());
    EXPECT_FALSE(h->isDestroyed());
    step();
    EXPECT_EQ(game.findObject(id), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Parts, PutMinesDropTest,
                         ::testing::Values(DropCase{"whole", {}, 2, 4}, DropCase{"side0Gone", {1}, 1, 4},
                                           DropCase{"side1AndArm0Gone", {2, 3}, 1, 2},
                                           DropCase{"onlyTheNose", {1, 2, 3, 4}, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace trenzel::test
