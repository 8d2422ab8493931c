// The missile shells: the eased dash landing exactly on its distance with a fresh group at its
// end, then aiming, opening, launching one missile of the kind, closing, turning away and
// accelerating off, each at its frame.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/Missile.h"
#include "content/Shell.h"
#include "content/tests/ContentFixture.h"

namespace trenzel::test {

namespace {

template <class T>
std::vector<T*> live(Game& game)
{
    std::vector<T*> found;
    for (const auto& e : game.getObjects())
        if (T* t = dynamic_cast<T*>(e.second); t && !t->isKilled())
            found.push_back(t);
    return found;
}

Shell* shellAt(const vesk::vector4& p, const vesk::vector4& direction)
{
    auto* s = new Shell;
    s->setPosition(p);
    s->setDirection(direction);
    return s;
}

} // namespace

class ShellMissileTest : public ContentTest {};

struct DashCase {
    const char* name;
    float distance;
    vesk::vector4 direction;
    bool followScroll;
};

class ShellDashTest : public ShellMissileTest, public ::testing::WithParamInterface<DashCase> {};

// trunc(d ÷ 3) frames of sine easing land exactly d ahead; the shell's group changes on the
// dash's last frame and not before.
TEST_P(ShellDashTest, TheDashLandsExactlyOnItsDistanceAndTakesAFreshGroup)
{
    const DashCase& c = GetParam();
    start();
    const vesk::vector4 p0(-300, 0, 0, 1);
    Shell* s = shellAt(p0, c.direction);
    const vesk::vector4 d = s->getDirection();
    const unsigned group = s->getGroup();
    s->setControler(new Shell_BurstMissile(c.distance, c.followScroll));
    const int n = static_cast<int>(c.distance / 3);
    const vesk::vector4 scroll = c.followScroll ? getScrollVelocity() : vesk::vector4();
    step(n - 1);
    EXPECT_EQ(s->getGroup(), group);
    step();
    EXPECT_NE(s->getGroup(), group);
    EXPECT_EQ(s->getHalf(0)->getGroup(), s->getGroup());
    const vesk::vector4 end = p0 + d * c.distance + scroll * static_cast<float>(n);
    EXPECT_NEAR(s->getRelativePosition().x, end.x, 2e-3f);
    EXPECT_NEAR(s->getRelativePosition().y, end.y, 2e-3f);
    // In one group the overlapping core, halves and front pieces never wear each other down.
    step(20);
    EXPECT_FLOAT_EQ(s->getLife(), 5);
    EXPECT_FLOAT_EQ(s->getHalf(0)->getLife(), 12);
    EXPECT_FLOAT_EQ(s->getHalf(1)->getLife(), 12);
}

INSTANTIATE_TEST_SUITE_P(Distances, ShellDashTest,
                         ::testing::Values(DashCase{"threeHundred", 300, vesk::vector4(1, 0, 0, 0), false},
                                           DashCase{"ninety", 90, vesk::vector4(0, -1, 0, 0), false},
                                           // 33 frames for 100.
                                           DashCase{"hundredScrolled", 100, vesk::vector4(0.6f, 0.8f, 0, 0), true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct KindCase {
    const char* name;
    std::function<IControler*(float, bool)> make;
    bool burst;
};

class ShellStepsTest : public ShellMissileTest, public ::testing::WithParamInterface<KindCase> {};

// With a dash of 300 (100 frames): aiming 101–160 with the shell opening at 130, the missile at
// 161, closing at 191, turning away 192–251, accelerating from 252.
TEST_P(ShellStepsTest, EachStepComesAtItsFrame)
{
    const KindCase& c = GetParam();
    Game& game = start();
    // The ship below and to the right of where the dash ends.
    ship(0)->place(vesk::vector4(200, -300, 0, 1));
    Shell* s = shellAt(vesk::vector4(-400, 0, 0, 1), vesk::vector4(1, 0, 0, 0));
    s->setControler(c.make(300, true));
    step(100);
    const vesk::vector4 aimFrom = s->getDirection();
    step(29);
    EXPECT_FALSE(s->isOpening());
    step();
    EXPECT_TRUE(s->isOpening());
    step(30);
    // Turned towards the ship: down and to the right.
    EXPECT_LT(s->getDirection().y, aimFrom.y - 0.3f);
    EXPECT_GT(s->getDirection().x, 0.0f);
    EXPECT_TRUE(live<Missile>(game).empty());
    step();
    const std::vector<Missile*> missiles = live<Missile>(game);
    ASSERT_EQ(missiles.size(), 1u);
    Missile* m = missiles.front();
    EXPECT_EQ(dynamic_cast<BurstMissile*>(m) != nullptr, c.burst);
    EXPECT_EQ(dynamic_cast<GravityMissile*>(m) != nullptr, !c.burst);
    EXPECT_EQ(m->getGroup(), s->getGroup());
    EXPECT_TRUE(m->isFollowingScroll());
    EXPECT_NEAR(m->getDirection().x, s->getDirection().x, 1e-5f);
    EXPECT_NEAR(m->getDirection().y, s->getDirection().y, 1e-5f);
    // Launched from where the shell was before it moved this frame with the scroll.
    const vesk::vector4 launchedAt = s->getRelativePosition() - getScrollVelocity();
    step();
    EXPECT_NEAR(m->getLaunchStart().x, launchedAt.x, 1e-3f);
    EXPECT_NEAR(m->getLaunchStart().y, launchedAt.y, 1e-3f);

    step(28);
    EXPECT_TRUE(s->isOpening());
    const vesk::vector4 held = s->getDirection();
    step();
    EXPECT_FALSE(s->isOpening());
    // The turn away is towards the direction turned 120° anticlockwise.
    const double r = 120.0 * 3.14159265358979323846 / 180.0;
    const vesk::vector4 away(static_cast<float>(held.x * std::cos(r) - held.y * std::sin(r)),
                             static_cast<float>(held.x * std::sin(r) + held.y * std::cos(r)), 0, 0);
    step(60);
    EXPECT_GT(vesk::dot(s->getDirection(), away), 0.9f);
    EXPECT_NEAR(vesk::length(s->getVelocity()), 0.0f, 1e-6f);
    const vesk::vector4 before = s->getRelativePosition();
    step();
    const vesk::vector4 d = s->getDirection();
    EXPECT_NEAR(s->getVelocity().x, 0.1f * d.x, 1e-5f);
    EXPECT_NEAR(s->getVelocity().y, 0.1f * d.y, 1e-5f);
    EXPECT_NEAR(s->getRelativePosition().x, before.x + 0.1f * d.x + getScrollVelocity().x, 1e-3f);
    step();
    EXPECT_NEAR(vesk::length(s->getVelocity()), 0.2f, 1e-5f);
    // One missile only.
    step(200);
    EXPECT_LE(live<Missile>(game).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ShellStepsTest,
    ::testing::Values(
        KindCase{"burst", [](float d, bool f) -> IControler* { return new Shell_BurstMissile(d, f); }, true},
        KindCase{"gravity", [](float d, bool f) -> IControler* { return new Shell_GravityMissile(d, f); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace trenzel::test
