// Stage 4's elevators: the wait, each eased leg landing exactly on its end, the vertical then
// horizontal route, and staying put as terrain afterwards.

#include <gtest/gtest.h>

#include <string>

#include "content/stage4/Elevator.h"
#include "content/tests/ContentFixture.h"
#include "world/Kinds.h"

namespace trenzel::test {

class ElevatorTest : public ContentTest {};

struct RouteCase {
    const char* name;
    bool horizontal;
    // After this many frames the slab stands at (x, y).
    int frames;
    float x, y;
};

class ElevatorRouteTest : public ElevatorTest, public ::testing::WithParamInterface<RouteCase> {};

// Both start at (100, −200) and wait 30 frames; they rise 150 over 60 frames (halfway at 30 in,
// eased), and the VH one then slides −200 over 80.
TEST_P(ElevatorRouteTest, StandsWhereItsEasedRouteSays)
{
    const RouteCase& c = GetParam();
    start();
    const vesk::vector4 half(60, 15, 30, 0);
    stage4::Elevator* e = c.horizontal ? static_cast<stage4::Elevator*>(new stage4::VHElevator(half, 150, 60, -200, 80, 30))
                                       : new stage4::VElevator(half, 150, 60, 30);
    e->setPosition(vesk::vector4(100, -200, 0, 1));
    step(c.frames);
    EXPECT_NEAR(e->getRelativePosition().x, c.x, 1e-3f);
    EXPECT_NEAR(e->getRelativePosition().y, c.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Routes, ElevatorRouteTest,
    ::testing::Values(RouteCase{"vWaiting", false, 30, 100, -200}, RouteCase{"vHalfway", false, 60, 100, -125},
                      RouteCase{"vTop", false, 90, 100, -50}, RouteCase{"vStaysUp", false, 400, 100, -50},
                      RouteCase{"vhTop", true, 90, 100, -50}, RouteCase{"vhHalfSlid", true, 130, 0, -50},
                      RouteCase{"vhEnd", true, 170, -100, -50}, RouteCase{"vhStays", true, 400, -100, -50}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ElevatorTest, IsSolidGroundThatReportsWhenItMovesAndWhenItIsDone)
{
    start();
    auto* e = new stage4::VElevator(vesk::vector4(40, 10, 20, 0), -80, 20, 5);
    e->setPosition(vesk::vector4(0, 100, 0, 1));
    EXPECT_NE(e->getKind() & GameObject::GROUND, 0u);
    step(3);
    EXPECT_FALSE(e->isMoving());
    step(5);
    EXPECT_TRUE(e->isMoving());
    EXPECT_LT(e->getRelativePosition().y, 100);
    step(20);
    EXPECT_TRUE(e->isDone());
    EXPECT_FALSE(e->isMoving());
    EXPECT_FLOAT_EQ(e->getRelativePosition().y, 20);
}

} // namespace trenzel::test
