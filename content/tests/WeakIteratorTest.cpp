// The weak iterator: its spinning body and guard ring, reversing both spins, guards that no
// damage breaks and that go with their owner; the sliding iterators' two phases of exactly their
// displacement, their row of eight parallel beams and their quiet end; the defender's glide to
// its place, its turning shield and its fence of beams.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/Fraction.h"
#include "content/WeakIterator.h"
#include "content/tests/ContentFixture.h"
#include "player/Laser.h"
#include "player/LaserBit.h"

namespace trenzel::test {

namespace {

constexpr double pi = 3.14159265358979323846;

WeakIterator* iteratorAt(const vesk::vector4& p)
{
    auto* it = new WeakIterator;
    it->setPosition(p);
    return it;
}

float distanceXY(const vesk::vector4& a, const vesk::vector4& b) { return std::hypot(a.x - b.x, a.y - b.y); }

double angleOf(const vesk::vector4& v) { return std::atan2(v.y, v.x) * 180.0 / pi; }

double angleBetween(double a, double b)
{
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0)
        d -= 360.0;
    if (d < -180.0)
        d += 360.0;
    return d;
}

// Where a bit from `from` to `goal` with travel 40 stops: its last glide step is frame 39's.
vesk::vector4 bitRest(const vesk::vector4& from, const vesk::vector4& goal)
{
    return from + (goal - from) * static_cast<float>(std::sin(pi / 2 * 39 / 40));
}

} // namespace

class WeakIteratorTest : public ContentTest {};

TEST_F(WeakIteratorTest, ASpinningCubeInARingOfGuardsTurningAboutZ)
{
    start();
    WeakIterator* it = iteratorAt(vesk::vector4(0, 100, 0, 1));
    EXPECT_FLOAT_EQ(it->getLife(), 50);
    EXPECT_FLOAT_EQ(it->getChargeAward(), 200);
    EXPECT_FLOAT_EQ(it->getBox().maximum().x, 25);
    EXPECT_FLOAT_EQ(it->getBox().minimum().z, -25);
    const float third = 1.0f / std::sqrt(3.0f);
    EXPECT_NEAR(it->getAxis().x, third, 1e-6f);
    EXPECT_NEAR(it->getAxis().y, third, 1e-6f);
    EXPECT_NEAR(it->getAxis().z, third, 1e-6f);
    ASSERT_NE(it->getGuardLayer(), nullptr);
    ASSERT_EQ(it->getGuards().size(), static_cast<std::size_t>(WeakIterator::guardCount));
    for (WeakIterator::Guard* g : it->getGuards()) {
        EXPECT_FLOAT_EQ(g->getLife(), 9999);
        EXPECT_EQ(g->getParent(), it->getGuardLayer());
        EXPECT_EQ(g->getGroup(), it->getGroup());
    }
    step(10);
    EXPECT_NEAR(it->getRotate(), 3.0f, 1e-4f);
    EXPECT_NEAR(it->getGuardLayer()->getRotate(), 5.0f, 1e-4f);
}

// Moved about, the ring stays round the cube's centre in the screen plane: it keeps the place,
// not the tumble.
TEST_F(WeakIteratorTest, TheRingFollowsThePlaceButNotTheTumble)
{
    start();
    WeakIterator* it = iteratorAt(vesk::vector4(-100, 50, 0, 1));
    for (int i = 0; i < 90; ++i) {
        it->move(vesk::vector4(3, -2, 0, 0));
        step();
    }
    const vesk::vector4 c = it->getPosition();
    EXPECT_NEAR(c.x, 170, 1e-3f);
    EXPECT_GT(std::fabs(it->getRotate()), 20.0f);
    for (WeakIterator::Guard* g : it->getGuards()) {
        EXPECT_NEAR(distanceXY(g->getPosition(), c), WeakIterator::guardRadius, 1e-2f);
        EXPECT_NEAR(g->getPosition().z, 0, 1e-3f);
    }
}

struct SpinCase {
    const char* name;
    int reversals;
    float sign;
};

class WeakIteratorSpinTest : public WeakIteratorTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(WeakIteratorSpinTest, ReversingTurnsBothSpinsTheOtherWay)
{
    const SpinCase& c = GetParam();
    start();
    WeakIterator* it = iteratorAt(vesk::vector4(0, 100, 0, 1));
    for (int i = 0; i < c.reversals; ++i)
        it->reverseSpin();
    EXPECT_EQ(it->isSpinReversed(), c.sign < 0);
    step(20);
    EXPECT_NEAR(it->getRotate(), c.sign * 6.0f, 1e-4f);
    EXPECT_NEAR(it->getGuardLayer()->getRotate(), c.sign * 10.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Spins, WeakIteratorSpinTest,
                         ::testing::Values(SpinCase{"asBuilt", 0, 1}, SpinCase{"reversed", 1, -1},
                                           SpinCase{"reversedTwice", 2, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// No hit and no Destroy of its own breaks a guard while its owner lives.
TEST_F(WeakIteratorTest, GuardsAreNeverBrokenByDamage)
{
    start();
    WeakIterator* it = iteratorAt(vesk::vector4(0, 100, 0, 1));
    WeakIterator::Guard* g = it->getGuards()[2];
    send().sendDamage(ship(), g, 20000, nullptr);
    send().sendDestroy(ship(), g, DestroyMessage::NORMAL);
    step(2);
    EXPECT_FALSE(g->isKilled());
    EXPECT_FALSE(g->isDestroyed());
    EXPECT_FLOAT_EQ(g->getLife(), 9999);
    EXPECT_FLOAT_EQ(it->getLife(), 50);
    EXPECT_EQ(countOf<Fraction>(), 0);
}

struct OwnerEndCase {
    const char* name;
    bool destroy;
    int flags;
    bool debris;
};

class WeakIteratorGuardEndTest : public WeakIteratorTest, public ::testing::WithParamInterface<OwnerEndCase> {};

// Guards go in the step their owner goes: destroyed as it was (with debris or without), or
// killed with it; their layer follows once the last has let go.
TEST_P(WeakIteratorGuardEndTest, GuardsGoWithTheirOwner)
{
    const OwnerEndCase& c = GetParam();
    Game& game = start();
    WeakIterator* it = iteratorAt(vesk::vector4(0, 100, 0, 1));
    const std::vector<WeakIterator::Guard*> guards = it->getGuards();
    const unsigned ring = it->getGuardLayer()->getId();
    step();
    if (c.destroy)
        send().sendDestroy(nullptr, it, c.flags);
    else
        send().sendKill(nullptr, it);
    step();
    for (WeakIterator::Guard* g : guards) {
        EXPECT_TRUE(g->isKilled());
        EXPECT_EQ(g->isDestroyed(), c.destroy);
    }
    EXPECT_EQ(countOf<Fraction>() > 0, c.debris);
    step(3);
    EXPECT_EQ(game.findObject(ring), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ends, WeakIteratorGuardEndTest,
                         ::testing::Values(OwnerEndCase{"destroyed", true, DestroyMessage::NORMAL, true},
                                           OwnerEndCase{"destroyedQuietly", true, DestroyMessage::QUIET, false},
                                           OwnerEndCase{"killed", false, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SlideCase {
    const char* name;
    bool second;
    bool side;
    vesk::vector4 start;
    vesk::vector4 entry;
};

class WeakIteratorSlideTest : public WeakIteratorTest, public ::testing::WithParamInterface<SlideCase> {};

// Phase 1 moves it by D with sin easing (fast start), phase 2 by (0, 400) with 1 − cos easing
// (soft start), 420 frames each; the beams are fired at k = 280 of phase 1, with the side flag;
// at the end it is killed: no debris, no score, no charge.
TEST_P(WeakIteratorSlideTest, TwoPhasesOfExactlyTheirDisplacementThenAQuietEnd)
{
    const SlideCase& c = GetParam();
    Game& game = start();
    ship()->place(vesk::vector4(0, -200, 0, 1));
    WeakIterator* it = iteratorAt(c.start);
    if (c.second)
        it->setControler(new WeakIterator_Sliding2);
    else
        it->setControler(new WeakIterator_Sliding(c.side));
    auto expectAt = [&](const vesk::vector4& want, const char* when) {
        EXPECT_NEAR(it->getRelativePosition().x, want.x, 2e-3f) << when;
        EXPECT_NEAR(it->getRelativePosition().y, want.y, 2e-3f) << when;
        EXPECT_NEAR(it->getRelativePosition().z, 0, 1e-6f) << when;
    };
    const float s45 = static_cast<float>(std::sin(pi / 4));
    step(210);
    expectAt(c.start + c.entry * s45, "half way in");
    step(70);
    EXPECT_EQ(countOf<WeakIterator_Sliding::ShootPararelLaser>(), 0);
    step();
    const std::vector<WeakIterator_Sliding::ShootPararelLaser*> shots = allOf<WeakIterator_Sliding::ShootPararelLaser>();
    ASSERT_EQ(shots.size(), 1u);
    // The flag's side: the axis is u turned +90° with it set, −90° with it clear.
    const vesk::vector4 u = shots[0]->getFacing();
    const vesk::vector4 a = shots[0]->getAxis();
    EXPECT_NEAR(u.x * a.y - u.y * a.x, c.side ? 1.0f : -1.0f, 1e-5f);
    step(139);
    const vesk::vector4 in = c.start + c.entry;
    expectAt(in, "end of phase 1");
    step(210);
    expectAt(in + WeakIterator_Sliding::exitDisplacement * (1 - s45), "half way out");
    step(209);
    EXPECT_FALSE(it->isKilled());
    expectAt(in + WeakIterator_Sliding::exitDisplacement * static_cast<float>(1 - std::cos(pi / 2 * 419 / 420)),
             "a frame before the end");
    step();
    expectAt(in + WeakIterator_Sliding::exitDisplacement, "end of phase 2");
    EXPECT_TRUE(it->isKilled());
    EXPECT_FALSE(it->isDestroyed());
    step(2);
    EXPECT_EQ(countOf<Fraction>(), 0);
    EXPECT_EQ(countOf<WeakIterator::Guard>(), 0);
    EXPECT_FLOAT_EQ(game.getScore(), 0);
    EXPECT_FLOAT_EQ(ship()->charge_, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Slides, WeakIteratorSlideTest,
    ::testing::Values(SlideCase{"slidingSideSet", false, true, vesk::vector4(500, 250, 0, 1), vesk::vector4(-700, -100, 0, 0)},
                      SlideCase{"slidingSideClear", false, false, vesk::vector4(-500, 250, 0, 1), vesk::vector4(700, -100, 0, 0)},
                      SlideCase{"sliding2Left", true, false, vesk::vector4(-220, -500, 0, 1), vesk::vector4(0, 700, 0, 0)},
                      SlideCase{"sliding2Right", true, false, vesk::vector4(220, -500, 0, 1), vesk::vector4(0, 700, 0, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

struct BeamCase {
    const char* name;
    vesk::vector4 iterator;
    vesk::vector4 ship;
    bool side;
};

class WeakIteratorBeamTest : public WeakIteratorTest, public ::testing::WithParamInterface<BeamCase> {};

// Eight bits owned by the iterator on frames 1, 16, … 106, from the iterator, facing u, travel
// 40, to O + (360 − 90 n) A; the pattern ends with the eighth; the beams are parallel.
TEST_P(WeakIteratorBeamTest, EightParallelBeamsAcrossTheShipsPath)
{
    const BeamCase& c = GetParam();
    Game& game = start();
    ship()->place(c.ship);
    WeakIterator* it = iteratorAt(c.iterator);
    step();
    auto* pattern = new WeakIterator_Sliding::ShootPararelLaser(it, c.side);
    const unsigned patternId = pattern->getId();
    vesk::vector4 u = c.ship - c.iterator;
    u = vesk::normalise(vesk::vector4(u.x, u.y, 0, 0));
    const vesk::vector4 axis = c.side ? vesk::vector4(-u.y, u.x, 0, 0) : vesk::vector4(u.y, -u.x, 0, 0);
    const vesk::vector4 origin = c.iterator - u * 50.0f;
    std::vector<LaserBit*> bits;
    for (int frame = 1; frame <= 106; ++frame) {
        step();
        std::vector<LaserBit*> now = allOf<LaserBit>();
        const std::size_t want = frame >= 1 ? static_cast<std::size_t>((frame - 1) / 15 + 1) : 0;
        ASSERT_EQ(now.size(), want) << "frame " << frame;
        if (now.size() > bits.size()) {
            LaserBit* b = now.back();
            EXPECT_EQ(b->getOwner(), it);
            EXPECT_EQ(b->getTravel(), 40);
            EXPECT_NEAR(b->getDirection().x, u.x, 1e-5f);
            EXPECT_NEAR(b->getDirection().y, u.y, 1e-5f);
            bits.push_back(b);
        }
    }
    ASSERT_EQ(bits.size(), 8u);
    EXPECT_EQ(game.findObject(patternId) == nullptr || pattern->isKilled(), true);
    step(45);
    for (int n = 0; n < 8; ++n) {
        const vesk::vector4 goal = bitRest(c.iterator, origin + axis * (360.0f - 90.0f * n));
        EXPECT_NEAR(bits[n]->getPosition().x, goal.x, 1e-2f) << n;
        EXPECT_NEAR(bits[n]->getPosition().y, goal.y, 1e-2f) << n;
    }
    // Every bit has fired by frame 106 + 70 + 1: eight beams, the iterator's, all along u.
    step(30);
    std::vector<Laser*> beams = allOf<Laser>();
    ASSERT_EQ(beams.size(), 8u);
    for (Laser* l : beams)
        EXPECT_EQ(l->getOwner(), it);
    EXPECT_EQ(countOf<LaserBit>(), 8);
}

INSTANTIATE_TEST_SUITE_P(
    Beams, WeakIteratorBeamTest,
    ::testing::Values(BeamCase{"shipBelowSideSet", vesk::vector4(200, 150, 0, 1), vesk::vector4(0, -150, 0, 1), true},
                      BeamCase{"shipBelowSideClear", vesk::vector4(-200, 150, 0, 1), vesk::vector4(0, -150, 0, 1), false},
                      BeamCase{"shipLeftSideSet", vesk::vector4(250, 0, 0, 1), vesk::vector4(-200, -20, 0, 1), true}),
    [](const auto& info) { return std::string(info.param.name); });

// Its iterator gone, the pattern ends at once and sends no more bits; those it sent go too.
TEST_F(WeakIteratorTest, TheBeamsStopWhenTheIteratorDies)
{
    Game& game = start();
    ship()->place(vesk::vector4(0, -150, 0, 1));
    WeakIterator* it = iteratorAt(vesk::vector4(200, 150, 0, 1));
    auto* pattern = new WeakIterator_Sliding::ShootPararelLaser(it, true);
    const unsigned patternId = pattern->getId();
    step(20);
    EXPECT_EQ(countOf<LaserBit>(), 2);
    send().sendDestroy(nullptr, it, DestroyMessage::QUIET);
    step();
    EXPECT_TRUE(game.findObject(patternId) == nullptr || pattern->isKilled());
    EXPECT_EQ(pattern->getShots(), 2);
    step(100);
    EXPECT_EQ(countOf<LaserBit>(), 0);
    EXPECT_EQ(countOf<Laser>(), 0);
}

struct DefenceCase {
    const char* name;
    bool side;
    vesk::vector4 start;
    // Its own place, or none (w = 0) for the side's.
    vesk::vector4 own;
};

class WeakIteratorDefenceTest : public WeakIteratorTest, public ::testing::WithParamInterface<DefenceCase> {};

// It glides to its side's place in 240 frames and holds it; its shield of five plates is built
// at once, faces the ship and goes with it; a fence is laid 90 frames after arrival and every 360.
TEST_P(WeakIteratorDefenceTest, ComesToItsPlaceAndHoldsIt)
{
    const DefenceCase& c = GetParam();
    start();
    ship()->place(vesk::vector4(0, -180, 0, 1));
    WeakIterator* it = iteratorAt(c.start);
    auto* defence = c.own.w > 0 ? new WeakIterator_Defense(c.side, c.own) : new WeakIterator_Defense(c.side);
    it->setControler(defence);
    const vesk::vector4 place = c.own.w > 0 ? c.own : WeakIterator_Defense::placeFor(c.side);
    if (c.own.w == 0)
        EXPECT_NEAR(place.x, c.side ? 160.0f : -160.0f, 1e-6f);
    EXPECT_NEAR(defence->getPlace().x, place.x, 1e-6f);
    step();
    ASSERT_EQ(defence->getPlates().size(), 5u);
    EXPECT_EQ(it->getGuards().size(), static_cast<std::size_t>(WeakIterator::guardCount + 5));
    for (auto* p : defence->getPlates()) {
        EXPECT_FLOAT_EQ(p->getLife(), 9999);
        EXPECT_EQ(p->getGroup(), it->getGroup());
    }
    step(119);
    const vesk::vector4 half = c.start + (place - c.start) * static_cast<float>(std::sin(pi / 4));
    EXPECT_NEAR(it->getRelativePosition().x, half.x, 1e-2f);
    EXPECT_NEAR(it->getRelativePosition().y, half.y, 1e-2f);
    step(120);
    EXPECT_NEAR(it->getRelativePosition().x, place.x, 1e-2f);
    EXPECT_NEAR(it->getRelativePosition().y, place.y, 1e-2f);
    EXPECT_TRUE(defence->isHolding());
    // Facing the ship: the shield has had time to turn onto it.
    const vesk::vector4 toShip = ship()->getPosition() - it->getPosition();
    EXPECT_NEAR(angleBetween(angleOf(defence->getShieldFacing()), angleOf(toShip)), 0, 0.5);
    for (auto* p : defence->getPlates())
        EXPECT_NEAR(distanceXY(p->getPosition(), it->getPosition()), WeakIterator_Defense::shieldRadius, 1e-2f);
    step(90);
    EXPECT_EQ(countOf<WeakIterator_Defense::ShootPararelLaser>(), 0);
    step();
    EXPECT_EQ(countOf<WeakIterator_Defense::ShootPararelLaser>(), 1);
    step(359);
    EXPECT_EQ(countOf<WeakIterator_Defense::ShootPararelLaser>(), 0);
    step();
    EXPECT_EQ(countOf<WeakIterator_Defense::ShootPararelLaser>(), 1);
    // Still holding after all that, and the plates never took a hit's worth of harm.
    step(600);
    EXPECT_NEAR(it->getRelativePosition().x, place.x, 1e-2f);
    EXPECT_NEAR(it->getRelativePosition().y, place.y, 1e-2f);
    EXPECT_FALSE(it->isKilled());
    const std::vector<WeakIterator_Defense::Guard_C*> plates = defence->getPlates();
    send().sendDamage(ship(), plates[0], 50000, nullptr);
    step();
    EXPECT_FALSE(plates[0]->isKilled());
    send().sendDestroy(ship(), it, DestroyMessage::NORMAL);
    step();
    for (auto* p : plates)
        EXPECT_TRUE(p->isDestroyed());
}

INSTANTIATE_TEST_SUITE_P(Places, WeakIteratorDefenceTest,
                         ::testing::Values(DefenceCase{"rightFromAbove", true, vesk::vector4(250, 350, 0, 1), {}},
                                           DefenceCase{"leftFromAbove", false, vesk::vector4(-250, 350, 0, 1), {}},
                                           DefenceCase{"rightFromTheMiddle", true, vesk::vector4(0, 300, 0, 1), {}},
                                           DefenceCase{"ownPlace", false, vesk::vector4(-300, 300, 0, 1),
                                                       vesk::vector4(-90, 10, 0, 1)}),
                         [](const auto& info) { return std::string(info.param.name); });

// The shield turns towards the ship by at most 0.4° a frame, so a ship that moves round the
// iterator gets behind it for a while.
TEST_F(WeakIteratorDefenceTest, TheShieldTurnsSlowlyTowardsTheShip)
{
    start();
    ship()->place(vesk::vector4(160, -200, 0, 1));
    WeakIterator* it = iteratorAt(vesk::vector4(160, 40, 0, 1));
    auto* defence = new WeakIterator_Defense(true);
    it->setControler(defence);
    step(241);
    ASSERT_TRUE(defence->isHolding());
    EXPECT_NEAR(angleOf(defence->getShieldFacing()), -90, 0.5);
    // Round to the far side, straight above it.
    ship()->place(vesk::vector4(160, 300, 0, 1));
    double last = angleOf(defence->getShieldFacing());
    for (int i = 0; i < 100; ++i) {
        step();
        const double now = angleOf(defence->getShieldFacing());
        EXPECT_LE(std::fabs(angleBetween(now, last)), 0.4 + 1e-3) << i;
        last = now;
    }
    EXPECT_NEAR(std::fabs(angleBetween(last, -90)), 40, 0.5);
    step(360);
    EXPECT_NEAR(angleOf(defence->getShieldFacing()), 90, 0.5);
}

struct FenceCase {
    const char* name;
    bool side;
    float shipX;
};

class WeakIteratorFenceTest : public WeakIteratorTest, public ::testing::WithParamInterface<FenceCase> {};

// Six bits every 12 frames, straight down from 60 below the iterator, 100 apart from its own
// side across, the third on the ship's x; they stop when the iterator dies.
TEST_P(WeakIteratorFenceTest, SixBeamsDownWithTheThirdOnTheShip)
{
    const FenceCase& c = GetParam();
    start();
    ship()->place(vesk::vector4(c.shipX, -180, 0, 1));
    const vesk::vector4 from(c.side ? 160.0f : -160.0f, 40, 0, 1);
    WeakIterator* it = iteratorAt(from);
    auto* fence = new WeakIterator_Defense::ShootPararelLaser(it, c.side);
    const float lay = c.side ? -1.0f : 1.0f;
    std::vector<vesk::vector4> goals;
    for (int n = 0; n < 6; ++n) {
        goals.emplace_back(c.shipX + (100.0f * n - 200.0f) * lay, -20, 0, 1);
        EXPECT_NEAR(fence->goal(n).x, goals[n].x, 1e-3f) << n;
        EXPECT_NEAR(fence->goal(n).y, goals[n].y, 1e-3f) << n;
    }
    EXPECT_NEAR(goals[2].x, c.shipX, 1e-3f);
    std::vector<LaserBit*> bits;
    for (int frame = 1; frame <= 61; ++frame) {
        step();
        const std::vector<LaserBit*> now = allOf<LaserBit>();
        ASSERT_EQ(now.size(), static_cast<std::size_t>((frame - 1) / 12 + 1)) << frame;
        if (now.size() > bits.size())
            bits.push_back(now.back());
    }
    ASSERT_EQ(bits.size(), 6u);
    EXPECT_TRUE(fence->isKilled());
    step(45);
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(bits[n]->getOwner(), it);
        EXPECT_NEAR(bits[n]->getDirection().y, -1, 1e-5f);
        EXPECT_NEAR(bits[n]->getPosition().x, bitRest(from, goals[n]).x, 1e-2f) << n;
        EXPECT_NEAR(bits[n]->getPosition().y, bitRest(from, goals[n]).y, 1e-2f) << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Fences, WeakIteratorFenceTest,
                         ::testing::Values(FenceCase{"rightSide", true, 40}, FenceCase{"leftSide", false, -75}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LaneCase {
    const char* name;
    float stepAside;
    int stoppedOnShip;
};

class WeakIteratorLaneTest : public WeakIteratorTest, public ::testing::WithParamInterface<LaneCase> {};

// The fence is aimed but fair: a ship that stays where it was when the bits set out is under a
// beam, one that steps 50 aside into the lane is touched by none (beams of radius 25, 100 apart,
// a ship of radius 5), and it has the bits' 70 frames to do so.
TEST_P(WeakIteratorLaneTest, AShipThatStepsIntoALaneIsMissed)
{
    const LaneCase& c = GetParam();
    start();
    ship()->place(vesk::vector4(40, -180, 0, 1));
    WeakIterator* it = iteratorAt(vesk::vector4(160, 40, 0, 1));
    new WeakIterator_Defense::ShootPararelLaser(it, true);
    step(60);
    ship()->place(vesk::vector4(40 + c.stepAside, -180, 0, 1));
    // Frame 150: the sixth beam has grown 380 long, the first has not begun to fade.
    step(90);
    const std::vector<Laser*> beams = allOf<Laser>();
    ASSERT_EQ(beams.size(), 6u);
    int stopped = 0;
    for (Laser* l : beams)
        if (l->getLength() < 300.0f) {
            ++stopped;
            // Stopped at the ship, 160 below the line.
            EXPECT_NEAR(l->getLength(), 160.0f, 25.0f);
        }
    EXPECT_EQ(stopped, c.stoppedOnShip);
}

INSTANTIATE_TEST_SUITE_P(Lanes, WeakIteratorLaneTest,
                         ::testing::Values(LaneCase{"staysPut", 0, 1}, LaneCase{"intoTheLaneRight", 50, 0},
                                           LaneCase{"intoTheLaneLeft", -50, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeakIteratorTest, TheFenceStopsWhenTheIteratorDies)
{
    start();
    ship()->place(vesk::vector4(0, -180, 0, 1));
    WeakIterator* it = iteratorAt(vesk::vector4(160, 40, 0, 1));
    auto* fence = new WeakIterator_Defense::ShootPararelLaser(it, true);
    step(13);
    EXPECT_EQ(fence->getShots(), 2);
    send().sendKill(nullptr, it);
    step();
    EXPECT_TRUE(fence->isKilled());
    EXPECT_EQ(fence->getShots(), 2);
    step(5);
    EXPECT_EQ(countOf<LaserBit>(), 0);
}

} // namespace trenzel::test
