// The launcher shell: an eased glide in, opening at once, a fan of missiles 25° apart from its
// front at its 30th frame in place, closing at the 90th, backing away from the 120th and killed at the end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/Missile.h"
#include "content/Shell.h"
#include "content/tests/ContentFixture.h"

namespace trenzel::test {

namespace {

constexpr double pi = 3.14159265358979323846;

// Degrees between -180 and 180, so a difference of two of these can be a whole turn off and has to
// be wrapped before it is compared.
double angleOf(const vesk::vector4& v) { return std::atan2(v.y, v.x) * 180.0 / pi; }

} // namespace

class ShellLauncherTest : public ContentTest {};

struct LauncherCase {
    const char* name;
    vesk::vector4 direction;
    float distance;
    int missiles;
};

class ShellLauncherTimingTest : public ShellLauncherTest, public ::testing::WithParamInterface<LauncherCase> {};

// The glide takes 120 steps and step 121 is frame 0 in place, so the fan comes at step 151, the
// closing at 211 and the first move back at 241.
TEST_P(ShellLauncherTimingTest, GlidesInFiresAFanClosesAndBacksAway)
{
    const LauncherCase& c = GetParam();
    Game& game = start();
    const vesk::vector4 p0(350, 150, 0, 1);
    auto* s = new Shell;
    s->setPosition(p0);
    s->setDirection(c.direction);
    const vesk::vector4 d = s->getDirection();
    s->setControler(new Shell_Launcher(c.distance, c.missiles));
    auto expectAt = [&](const vesk::vector4& want, const char* when) {
        EXPECT_NEAR(s->getRelativePosition().x, want.x, 2e-3f) << when;
        EXPECT_NEAR(s->getRelativePosition().y, want.y, 2e-3f) << when;
    };
    // Half of the 120 glide frames covers sin 45° of the way: for a distance of 200 about 141.4
    // units, which puts the shell at x = 208.6.
    step(60);
    expectAt(p0 + d * (c.distance * static_cast<float>(std::sin(pi / 4))), "half way in");
    step(60);
    const vesk::vector4 there = p0 + d * c.distance;
    expectAt(there, "arrived");
    EXPECT_FALSE(s->isOpening());
    step();
    EXPECT_TRUE(s->isOpening());
    step(29);
    EXPECT_EQ(countOf<Missile>(), 0);
    step();
    const std::vector<Missile*> fan = allOf<Missile>();
    ASSERT_EQ(fan.size(), static_cast<std::size_t>(c.missiles));
    std::vector<double> turns;
    for (Missile* m : fan) {
        EXPECT_EQ(m->getGroup(), s->getGroup());
        // Missiles start 15 units ahead of the shell: for leftFive, arrived at x = 150, that is x
        // = 135.
        EXPECT_NEAR(m->getLaunchStart().x, there.x + d.x * 15, 1e-3f);
        EXPECT_NEAR(m->getLaunchStart().y, there.y + d.y * 15, 1e-3f);
        EXPECT_NEAR(m->getLaunchOffset().x, 45, 1e-6f);
        double t = angleOf(m->getDirection()) - angleOf(d);
        // Facing left, the shell is at 180° and a missile at 205° reads as -155°; the raw
        // difference of -335° wraps to 25°.
        t = std::remainder(t, 360.0);
        turns.push_back(t);
    }
    // Sorted so that the order in which the missiles are found does not matter; five of them give
    // -50, -25, 0, 25 and 50.
    std::sort(turns.begin(), turns.end());
    for (int i = 0; i < c.missiles; ++i)
        EXPECT_NEAR(turns[i], 25.0 * (i - 0.5 * (c.missiles - 1)), 1e-3) << i;
    step(59);
    EXPECT_TRUE(s->isOpening());
    step();
    EXPECT_FALSE(s->isOpening());
    // Still in place until the 120th frame there, then 300 back with cosine easing.
    step(29);
    expectAt(there, "before leaving");
    step(60);
    expectAt(there - d * (300 * static_cast<float>(1 - std::cos(pi / 4))), "backing");
    // The id is taken while the shell can still be read; after the kill only a lookup by id can
    // tell whether it is gone.
    const unsigned id = s->getId();
    step(59);
    EXPECT_FALSE(s->isKilled());
    step();
    EXPECT_TRUE(s->isKilled());
    // Leaving ends in a plain kill and must not count as a destruction.
    EXPECT_FALSE(s->isDestroyed());
    expectAt(there - d * 300.0f, "gone");
    step();
    EXPECT_EQ(game.findObject(id), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Launches, ShellLauncherTimingTest,
                         ::testing::Values(LauncherCase{"leftFive", vesk::vector4(-1, 0, 0, 0), 200, 5},
                                           LauncherCase{"downThree", vesk::vector4(0, -1, 0, 0), 120, 3},
                                           LauncherCase{"slantedOne", vesk::vector4(-0.6f, -0.8f, 0, 0), 150, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace trenzel::test
