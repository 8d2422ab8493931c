// The turtle in the step: its controllers glide it by exactly their distance over their frames,
// plus the scroll they follow; its core stays shut while any fort stands, opens when the last one
// falls, pays 150 charge and breaks the whole ship; its forts take aim at the nearest ship, hold
// that line while they glow and fire one Blaster along it, only while in the field.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/Fraction.h"
#include "content/Turtle.h"
#include "content/stage2/FallGround.h"
#include "content/tests/ContentFixture.h"
#include "player/Blaster.h"
#include "world/IGame.h"

namespace trenzel::test {

namespace {

void expectNear(const vesk::vector4& a, const vesk::vector4& b, float tolerance = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class TurtleTest : public ContentTest {
protected:
    void TearDown() override { resetWorld(); }
    // A turtle at p under the controller, in a world scrolling by `scroll`.
    Turtle* turtleAt(const vesk::vector4& p, IControler* controler, const vesk::vector4& direction = {1, 0, 0, 0})
    {
        auto* t = new Turtle;
        t->setPosition(p);
        t->setDirection(direction);
        t->setControler(controler);
        return t;
    }
    std::vector<Blaster*> blasters()
    {
        std::vector<Blaster*> found;
        for (const auto& e : game_->getObjects())
            if (auto* b = dynamic_cast<Blaster*>(e.second); b && !b->isKilled())
                found.push_back(b);
        return found;
    }
};

struct WaitCase {
    const char* name;
    float distance;
    vesk::vector4 direction;
    bool followScroll;
};

class TurtleWaitTest : public TurtleTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(TurtleWaitTest, GlidesItsDistanceAlongItsDirectionIn240FramesPlusTheScroll)
{
    const WaitCase& c = GetParam();
    start();
    const vesk::vector4 scroll(-0.5f, 0.25f, 0, 0);
    setScrollVelocity(scroll);
    const vesk::vector4 at(400, 120, 0, 1);
    Turtle* t = turtleAt(at, new Turtle_Wait(c.distance, c.followScroll), c.direction);
    // Along the direction as the turtle keeps it.
    const vesk::vector4 d = t->getDirection() * c.distance;
    expectNear(d, vesk::normalise(c.direction) * c.distance, std::fabs(c.distance) * 0.002f);
    const vesk::vector4 drift = c.followScroll ? scroll : vesk::vector4(0, 0, 0, 0);

    // Eased: the first step is the smallest and the middle is past halfway.
    step();
    const float first = vesk::length(t->getPosition() - at - drift);
    EXPECT_LT(first, std::fabs(c.distance) * 0.01f);
    step(119);
    const vesk::vector4 half = t->getPosition() - at - drift * 120.0f;
    EXPECT_GT(vesk::length(half), std::fabs(c.distance) * 0.7f);
    step(120);
    expectNear(t->getPosition(), at + d + drift * 240.0f, 0.01f);
    // Then it keeps its place, or follows the scroll.
    step(60);
    expectNear(t->getPosition(), at + d + drift * 300.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Cases, TurtleWaitTest,
                         ::testing::Values(WaitCase{"left", 300, {-1, 0, 0, 0}, false},
                                           WaitCase{"leftWithScroll", 300, {-1, 0, 0, 0}, true},
                                           WaitCase{"downSlanted", 250, {0.6f, -0.8f, 0, 0}, true},
                                           WaitCase{"backwards", -120, {1, 0, 0, 0}, false}),
                         [](const ::testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

TEST_F(TurtleTest, SlidingFacesUpAndSlides450SidewaysIn300FramesAtHalfTheScroll)
{
    for (const bool side : {true, false}) {
        SCOPED_TRACE(side);
        start();
        const vesk::vector4 scroll(0, -0.4f, 0, 0);
        setScrollVelocity(scroll);
        const vesk::vector4 at(side ? 500.0f : -500.0f, 300, 0, 1);
        auto* sliding = new Turtle_Sliding(side);
        Turtle* t = turtleAt(at, sliding);
        expectNear(t->getDirection(), vesk::vector4(0, 1, 0, 0));
        const vesk::vector4 d(side ? -450.0f : 450.0f, 0, 0, 0);
        EXPECT_EQ(sliding->getDistance(), d);
        // 300 float steps of up to 2.4 each: within a hundredth.
        step(300);
        expectNear(t->getPosition(), at + d + scroll * 150.0f, 0.01f);
        step(100);
        expectNear(t->getPosition(), at + d + scroll * 200.0f, 0.01f);
        // Its parts turned with it: the front plate is now above the core.
        ASSERT_EQ(t->getParts().size(), 4u);
        expectNear(t->getParts()[0]->getPosition(), t->getPosition() + vesk::vector4(0, 90, 0, 0), 1e-2f);
        game_.reset();
    }
}

TEST_F(TurtleTest, CoreIsShutWhileAnyFortStandsThenPays150AndBreaksTheShip)
{
    start();
    setScrollVelocity(vesk::vector4(0, 0, 0, 0));
    Turtle* t = turtleAt(vesk::vector4(200, 0, 0, 1), nullptr);
    ArmorShip::Core* core = t->getCore();
    ASSERT_NE(core, nullptr);
    step();
    const float life = core->getLife();
    EXPECT_EQ(life, Turtle::coreLife[1]);
    EXPECT_TRUE(core->isInvincibleMode());

    send().sendDamage(ship(), core, 1000, nullptr);
    step();
    EXPECT_EQ(core->getLife(), life);
    ASSERT_EQ(t->getForts().size(), 4u);
    // Three forts down: still shut.
    for (int i = 0; i < 3; ++i)
        send().sendDamage(ship(), t->getForts()[static_cast<std::size_t>(i)], 100, nullptr);
    step(2);
    ASSERT_EQ(t->getForts().size(), 1u);
    EXPECT_TRUE(core->isInvincibleMode());
    send().sendDamage(ship(), core, 1000, nullptr);
    step();
    EXPECT_EQ(core->getLife(), life);

    // The last one: the core opens.
    ship()->charge_ = 0;
    send().sendDamage(ship(), t->getForts()[0], 100, nullptr);
    step(2);
    EXPECT_TRUE(t->getForts().empty());
    EXPECT_FALSE(core->isInvincibleMode());
    const float fortCharge = ship()->charge_;

    // Destroyed, it pays its charge, and every plate breaks with the ship.
    std::vector<unsigned> plates;
    for (ArmorShip::Parts* p : t->getParts())
        plates.push_back(p->getId());
    const unsigned shipId = t->getId();
    send().sendDamage(ship(), core, life + 1, nullptr);
    int taken = 0;
    EXPECT_TRUE(destroyedWhenGone(core, 3, taken));
    EXPECT_EQ(ship()->charge_ - fortCharge, ArmorShip::Core::chargeAward);
    EXPECT_EQ(ArmorShip::Core::chargeAward, 150);
    step(4);
    EXPECT_EQ(game_->findObject(shipId), nullptr);
    for (unsigned id : plates)
        EXPECT_EQ(game_->findObject(id), nullptr);
    EXPECT_GT(countOf<Fraction>(), 20);
}

TEST_F(TurtleTest, PlatesSoakUpFireAndTheirLossLeavesTheCoreShut)
{
    start();
    Turtle* t = turtleAt(vesk::vector4(900, 0, 0, 1), nullptr);
    step();
    for (ArmorShip::Parts* p : t->getParts())
        send().sendDamage(ship(), p, Turtle::plateLife - 1, nullptr);
    step();
    EXPECT_EQ(t->getParts().size(), 4u);
    for (ArmorShip::Parts* p : t->getParts())
        send().sendDamage(ship(), p, 2, nullptr);
    step(2);
    EXPECT_TRUE(t->getParts().empty());
    EXPECT_TRUE(t->getCore()->isInvincibleMode());
}

TEST_F(TurtleTest, FortsAimAtTheShipHoldTheLineWhileGlowingAndFireOneBlasterAlongIt)
{
    start();
    setScrollVelocity(vesk::vector4(0, 0, 0, 0));
    ship()->place(vesk::vector4(-200, -100, 0, 1));
    Turtle* t = turtleAt(vesk::vector4(150, 100, 0, 1), nullptr);
    ArmorShip::Fort* fort = t->getForts()[0];
    const int delay = Turtle::fortDelays[0];
    step(delay);
    // Aiming now: the aim points at the ship as it was.
    ASSERT_TRUE(fort->isAiming());
    const vesk::vector4 p = fort->getPosition();
    const vesk::vector4 expected = vesk::normalise(vesk::vector4(-200 - p.x, -100 - p.y, 0, 0));
    expectNear(fort->getAim(), expected, 1e-5f);
    // The ship moves away; the line holds.
    ship()->place(vesk::vector4(-200, 150, 0, 1));
    step(ArmorShip::Fort::aimFrames - 1);
    expectNear(fort->getAim(), expected, 1e-5f);
    EXPECT_TRUE(blasters().empty());
    EXPECT_EQ(fort->getShots(), 0);
    step();
    ASSERT_EQ(fort->getShots(), 1);
    const std::vector<Blaster*> shots = blasters();
    ASSERT_EQ(shots.size(), 1u);
    expectNear(shots[0]->getDirection(), expected, 1e-5f);
    EXPECT_EQ(shots[0]->getOwner(), fort);
    // Next one a full period later, at the ship where it is now.
    EXPECT_FALSE(fort->isAiming());
    step(1);
    const vesk::vector4 q = fort->getPosition();
    expectNear(fort->getAim(), vesk::normalise(vesk::vector4(-200 - q.x, 150 - q.y, 0, 0)), 1e-5f);
    EXPECT_EQ(fort->getCountdown(), ArmorShip::Fort::period[1] - 1);
}

TEST_F(TurtleTest, BuildingATurtleOrFallingTerrainTakesNoGameDraws)
{
    // Lockstep machines stay in step whatever the scenes build of these.
    start(1, 1, 1, 33);
    const float expected = game_->random();
    game_.reset();
    start(1, 1, 1, 33);
    turtleAt(vesk::vector4(0, 0, 0, 1), new Turtle_Sliding(true));
    turtleAt(vesk::vector4(0, 0, 0, 1), new Turtle_Wait(100, true));
    new stage2::FallGround;
    new stage2::MiniFallGround;
    new stage2::MiniFallBlock;
    EXPECT_EQ(game_->random(), expected);
}

TEST_F(TurtleTest, FortsOutsideTheFieldHoldTheirFireAndTheShipLeavesPastItsBound)
{
    start();
    setScrollVelocity(vesk::vector4(0, 0, 0, 0));
    Turtle* t = turtleAt(vesk::vector4(700, 0, 0, 1), nullptr);
    step(600);
    EXPECT_TRUE(blasters().empty());
    for (ArmorShip::Fort* f : t->getForts()) {
        EXPECT_FALSE(f->isAiming());
        EXPECT_EQ(f->getShots(), 0);
    }
    // Into the field: the first takes aim at once.
    t->setPosition(vesk::vector4(200, 0, 0, 1));
    step();
    EXPECT_TRUE(t->getForts()[0]->isAiming());

    t->setVelocity(vesk::vector4(-20, 0, 0, 0));
    const unsigned id = t->getId();
    std::vector<unsigned> parts;
    for (ArmorShip::Fort* f : t->getForts())
        parts.push_back(f->getId());
    step(100);
    EXPECT_EQ(game_->findObject(id), nullptr);
    for (unsigned p : parts)
        EXPECT_EQ(game_->findObject(p), nullptr);
}

} // namespace

} // namespace trenzel::test
