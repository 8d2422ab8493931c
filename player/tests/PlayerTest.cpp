// The ship as the participants' words fly it in a real game: movement and aim, lock-on, the
// volley, the laser, the blast, charge, stun, damage and collisions, the screen edge.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "content/ContentEffects.h"
#include "content/DamageFlash.h"
#include "content/Impact.h"
#include "player/GLaser.h"
#include "player/InputControler.h"
#include "player/LockMarker.h"
#include "player/Ray.h"
#include "player/tests/ShipFixture.h"
#include "world/IMessageServer.h"

namespace trenzel::test {
namespace {

// The angle of a direction in [0°, 360°).
float bearing(const vector4& d)
{
    // Negative angles move up a full turn, so −177° becomes 183° and a fan around 180° can be
    // compared without a jump in sign.
    float a = degreesOf(d);
    return a < 0 ? a + 360.0f : a;
}

// The rays come in the order in which the game's object map yields them. The volley test compares
// them by index with the fan and the locks, so it depends on that order.
std::vector<Ray*> raysOf(Game& game)
{
    std::vector<Ray*> rays;
    for (const auto& entry : game.getObjects())
        if (auto* r = dynamic_cast<Ray*>(entry.second))
            rays.push_back(r);
    return rays;
}

TEST_F(ShipTest, TheGameFliesARealShipPerParticipant)
{
    start(3);
    for (int i = 0; i < 3; ++i) {
        Player* s = ship(i);
        ASSERT_NE(s, nullptr) << i;
        EXPECT_EQ(s->getPlayerIndex(), i);
        EXPECT_EQ(s->getName(), L"pilot" + std::to_wstring(i));
        EXPECT_EQ(s->getKind(), 0x401u);
        EXPECT_EQ(s->getLife(), 400.0f);
        EXPECT_EQ(s->getInvincible(), Player::startInvincible);
        auto* controler = dynamic_cast<InputControler*>(s->getControler());
        ASSERT_NE(controler, nullptr);
        // Each ship must read its own participant's stream, or one player's words would fly
        // another's ship.
        EXPECT_EQ(controler->getInput(), input_->streams_[static_cast<std::size_t>(i)].get());
    }
    // Placed top to bottom, as the game places several ships.
    EXPECT_EQ(ship(0)->getPosition(), vector4(0, 120, 0, 1));
    EXPECT_EQ(ship(2)->getPosition(), vector4(0, -120, 0, 1));
    float x = 0, y = 0;
    // A fresh ship aims along +x, and the hooks must report the same aim that the ship holds.
    EXPECT_TRUE(hooks_.getShipAim(*game_, ship(1), x, y));
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 0.0f);
}

// One control word, held for a number of frames.
struct Segment {
    std::uint16_t word;
    int frames;
};

// The segments are played one after another. The offset is measured from where the ship started,
// and the degrees give its final aim, counter-clockwise from +x.
struct MoveCase {
    const char* name;
    std::vector<Segment> segments;
    vector4 offset;
    float degrees;
};

class MoveTest : public ShipTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveTest, WordsMoveAndAimTheShip)
{
    start();
    const vector4 from = ship()->getPosition();
    for (const Segment& s : GetParam().segments)
        steps(s.frames, {s.word});
    const vector4 moved = ship()->getPosition() - from;
    EXPECT_NEAR(moved.x, GetParam().offset.x, 1e-4);
    EXPECT_NEAR(moved.y, GetParam().offset.y, 1e-4);
    const vector4 expected(std::cos(GetParam().degrees * 3.14159265f / 180), std::sin(GetParam().degrees * 3.14159265f / 180), 0);
    EXPECT_NEAR(ship()->getDirection().x, expected.x, 1e-4);
    EXPECT_NEAR(ship()->getDirection().y, expected.y, 1e-4);
    // Many small turns must not let the direction drift from unit length.
    EXPECT_NEAR(vesk::length(ship()->getDirection()), 1.0f, 1e-5);
}

using namespace word;

// Movement is 3 units a frame on each axis, so a diagonal of 10 frames covers 30 on both and is
// not slowed to a length of 3. The turn buttons give 6° a frame. The snap cases start at 36°, 60°
// and −150°, whose nearest axes are 0°, 90° and 180°. The 40 frames of aiming down are far more
// than the 15 that suffice for a quarter turn, so they show that the aim holds once it is on the
// goal.
INSTANTIATE_TEST_SUITE_P(
    Controls, MoveTest,
    ::testing::Values(
        MoveCase{"RightIs3PerFrame", {{right, 10}}, {30, 0, 0}, 0},
        MoveCase{"UpAndLeftTogether", {{up | left, 10}}, {-30, 30, 0}, 0},
        MoveCase{"AimModeTurnsTowardTheArrowsWithoutMoving", {{aim | up, 15}}, {0, 0, 0}, 90},
        MoveCase{"AimModeStopsOnTheGoal", {{aim | down, 40}}, {0, 0, 0}, -90},
        MoveCase{"AimModeWithoutArrowsKeepsTheAim", {{ccw, 5}, {aim, 20}}, {0, 0, 0}, 30},
        MoveCase{"Button4TurnsCounterClockwise6PerFrame", {{ccw, 10}}, {0, 0, 0}, 60},
        MoveCase{"Button5TurnsClockwiseWhileMoving", {{cw | right, 5}}, {15, 0, 0}, -30},
        MoveCase{"BothButtonsSnapBackToTheNearestAxis", {{ccw, 6}, {ccw | cw, 10}}, {0, 0, 0}, 0},
        MoveCase{"SnapFrom60GoesUp", {{ccw, 10}, {ccw | cw, 10}}, {0, 0, 0}, 90},
        MoveCase{"SnapFromBehindGoesLeft", {{cw, 25}, {ccw | cw, 10}}, {0, 0, 0}, 180}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShipTest, MoveLetsTheShipDriftBackIntoThePlane)
{
    start();
    ship()->setPosition(vector4(0, 0, 10, 1));
    step();
    // One step without any arrow held takes 0.3 off a height of 10, so the ship returns gradually
    // and does not jump to the plane.
    EXPECT_FLOAT_EQ(ship()->getPosition().z, 9.7f);
}

class LockCapacityTest : public ShipTest, public ::testing::WithParamInterface<int> {};

TEST_P(LockCapacityTest, LocksFillTheRingUpToTheCapacity)
{
    const int participants = GetParam();
    start(participants);
    // The participants share 100 locks by integer division: 100, 50, 33 and 25 for one to four
    // ships.
    const int capacity = 100 / participants;
    Player* s = ship();
    EXPECT_EQ(s->getLockCapacity(), capacity);
    EXPECT_EQ(static_cast<int>(s->getRingAlphas().size()), capacity);
    const vector4 p = s->getPosition();
    // The 120 targets stand in 10 rows of 12, 20 units apart, which is more than the largest
    // capacity of 100. The limit that the test meets is therefore the ring and not a lack of
    // enemies.
    for (int i = 0; i < 120; ++i)
        new Target(p + vector4(60.0f + 20.0f * static_cast<float>(i % 12), -100.0f + 20.0f * static_cast<float>(i / 12), 0), 3);
    step();
    // One lock a frame.
    steps(10, {lock});
    ASSERT_EQ(static_cast<int>(s->getLocks().size()), std::min(10, capacity));
    const std::vector<float> ring = s->getRingAlphas();
    // A ring slot dims to 0.2 when a lock takes it and stays at 1.0 while free. The slots fill
    // from index 0.
    for (int i = 0; i < capacity; ++i)
        EXPECT_EQ(ring[static_cast<std::size_t>(i)], i < 10 ? 0.2f : 1.0f) << i;

    // With the 10 frames before, this makes 160 at one lock a frame, enough to fill even 100 slots
    // and then show that no further lock is added.
    steps(150, {lock});
    EXPECT_EQ(static_cast<int>(s->getLocks().size()), capacity);
    // The drawer is shared by all markers, so its count also shows that each lock has exactly one
    // marker.
    EXPECT_EQ(static_cast<int>(LockMarker::Drawer::get().getSprites().size()), capacity);
    for (float a : s->getRingAlphas())
        EXPECT_EQ(a, 0.2f);
}

INSTANTIATE_TEST_SUITE_P(Participants, LockCapacityTest, ::testing::Values(1, 2, 3, 4));

TEST_F(ShipTest, LockOnTakesTheNearestFreeEnemyFirstAndNothingBeyond1200)
{
    start();
    Player* s = placed(vector4(0, 0, 0, 1));
    auto* mid = new Target(vector4(300, 0, 0, 1));
    auto* near = new Target(vector4(0, 100, 0, 1));
    auto* far = new Target(vector4(-700, 0, 0, 1));
    auto* beyond = new Target(vector4(1210, 0, 0, 1));
    // Debris is an enemy too; a switched-off body is not.
    auto* off = new Target(vector4(50, 0, 0, 1));
    // At 50 units this would be the nearest target, so it would come first in the order if the
    // switched-off model were not respected.
    static_cast<vesk::ICollisionModel*>(off->getCollisionModel())->setEnabled(false);
    step();
    // The locks are keyed by id, which says nothing about when each was taken. The test therefore
    // looks after every frame and notes ids it has not seen. The middle target is created before
    // the near one, so creation order cannot pass for distance order.
    std::vector<unsigned> order;
    for (int i = 0; i < 8; ++i) {
        step({lock});
        for (const auto& entry : s->getLocks())
            if (std::find(order.begin(), order.end(), entry.first) == order.end())
                order.push_back(entry.first);
    }
    EXPECT_EQ(order, (std::vector<unsigned>{near->getId(), mid->getId(), far->getId()}));
    EXPECT_FALSE(s->getLocks().count(beyond->getId()));
    EXPECT_FALSE(s->getLocks().count(off->getId()));

    // A lock whose target dies goes with its marker. The target is deleted a step after its
    // kill, so its id is read before.
    const unsigned midId = mid->getId();
    send().sendKill(nullptr, mid);
    steps(2, {lock});
    EXPECT_FALSE(s->getLocks().count(midId));
    // The near and far targets remain. The place that came free does not go to the one at 1210,
    // which is still out of range.
    EXPECT_EQ(s->getLocks().size(), 2u);
}

TEST_F(ShipTest, LockWinsOverTheLaserAndTheLaserReturnsOnlyAfterRelease)
{
    start();
    Player* s = placed(vector4(0, 0, 0, 1));
    new Target(vector4(200, 0, 0, 1));
    step();

    steps(10, {laser});
    GLaser* first = s->getLaser();
    ASSERT_NE(first, nullptr);
    // No lock while the laser fires.
    EXPECT_EQ(s->getLockWait(), 1);
    EXPECT_TRUE(s->getLocks().empty());

    // Pressing lock stops the laser within this step, but the wait it left behind delays the first
    // lock to a later frame.
    step({laser | lock});
    EXPECT_EQ(s->getLaser(), nullptr);
    EXPECT_TRUE(first->isStopped());
    EXPECT_TRUE(s->getLocks().empty()) << "the laser's frame still holds the lock back";
    // Holding the laser button on its own does not restart the beam. As long as lock is held too,
    // the single target is locked and the laser stays off.
    steps(5, {laser | lock});
    EXPECT_EQ(s->getLaser(), nullptr);
    EXPECT_EQ(s->getLocks().size(), 1u);

    // Lock released with the laser still held: the volley goes and the laser starts again.
    step({laser});
    EXPECT_NE(s->getLaser(), nullptr);
    EXPECT_FALSE(s->getLaser()->isStopped());
    // One lock was held, so its release gives one ray, in the same step that starts the new laser.
    EXPECT_EQ(raysOf(*game_).size(), 1u);
    step({});
    EXPECT_EQ(s->getLaser(), nullptr);
}

TEST_F(ShipTest, TheVolleyLeavesBackwardsFanningOutOnAlternateSides)
{
    start();
    Player* s = placed(vector4(0, 0, 0, 1));
    // The six targets stand in a column from y = −100 to 100. Eight frames of lock then leave two
    // to spare at one lock a frame.
    for (int i = 0; i < 6; ++i)
        new Target(vector4(250, -100.0f + 40.0f * static_cast<float>(i), 0, 1));
    step();
    steps(8, {lock});
    ASSERT_EQ(s->getLocks().size(), 6u);
    // Releasing the volley empties the locks, so the targets are copied out first to compare with
    // the rays.
    std::vector<GameObject*> targets;
    for (const auto& entry : s->getLocks())
        targets.push_back(entry.second.target);
    step({});

    const std::vector<Ray*> rays = raysOf(*game_);
    ASSERT_EQ(rays.size(), 6u);
    // The ship faces 0°, so straight backwards is 180°. The first pair of rays leaves there, and
    // each later pair opens 1.5° more to both sides: 178.5° and 181.5°, then 177° and 183°.
    const float fan[6] = {180, 180, 178.5f, 181.5f, 177, 183};
    for (std::size_t i = 0; i < rays.size(); ++i) {
        EXPECT_NEAR(bearing(rays[i]->getLaunchVelocity()), fan[i], 1e-3) << i;
        EXPECT_NEAR(vesk::length(rays[i]->getLaunchVelocity()), 15.0f, 1e-4);
        // The trail starts 20 units ahead of the ship, although the ray itself flies off
        // backwards.
        EXPECT_EQ(rays[i]->getTrail().front(), vector4(20, 0, 0, 1));
        EXPECT_EQ(rays[i]->getTarget(), targets[i]) << "in lock order";
        EXPECT_EQ(rays[i]->getOwner(), s);
    }
    EXPECT_TRUE(s->getLocks().empty());
    EXPECT_NEAR(s->getLightColor().z, 0.99f, 1e-6) << "the volley's flash, a frame faded";
    // The markers now wait for the rays.
    for (LockMarker* m : LockMarker::Drawer::get().getSprites())
        EXPECT_NE(std::find(rays.begin(), rays.end(), m->getHolder()), rays.end());
}

// The box of a charge level reaches this far ahead of the ship and this far to either side of its
// aim.
struct BlastCase {
    int level;
    float reach;
    float side;
};

class BlastTest : public ShipTest, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(BlastTest, TheBlastPushesTheSolidsInsideItsBoxAwayFromBehindTheShip)
{
    const BlastCase c = GetParam();
    start();
    Player* s = placed(vector4(0, 0, 0, 1));
    // The targets stand 10 units inside or outside each limit with a radius of 5, so none of these
    // four touches the border and a small change in how overlap is judged would not alter the
    // result.
    Target* inside = new Target(vector4(c.reach - 10, 0, 0, 1), 5);
    Target* beyond = new Target(vector4(c.reach + 10, 0, 0, 1), 5);
    Target* edge = new Target(vector4(100, c.side - 10, 0, 1), 5);
    Target* aside = new Target(vector4(100, c.side + 10, 0, 1), 5);
    // Its sphere reaches into the box, its centre is behind the ship.
    Target* behind = new Target(vector4(-8, 40, 0, 1), 10);
    auto* wall = new Wall(vector4(c.reach * 0.5f, -c.side + 5, 0, 1), vector4(5, 20, 5, 0));
    step();
    // The extra 0.5 is charge towards the next level. It lets the test tell spending a level from
    // clearing the whole charge.
    s->setCharge(s->getChargeStep() * static_cast<float>(c.level) + 0.5f);
    ASSERT_EQ(s->getChargeLevel(), c.level);

    step({blast});
    ASSERT_EQ(effects_.impactDirections_.size(), 1u);
    EXPECT_EQ(effects_.impactDirections_[0], s->getDirection());
    for (Target* t : {inside, edge})
        ASSERT_EQ(t->got_.accel.size(), 1u) << t->getPosition().x << ", " << t->getPosition().y;
    for (Target* t : {beyond, aside, behind})
        EXPECT_TRUE(t->got_.accel.empty()) << t->getPosition().x << ", " << t->getPosition().y;
    // The push must name the ship as its sender, because a receiver may act on who pushed it, as
    // RedRay does when it changes group.
    EXPECT_EQ(inside->got_.accelFrom[0], s);
    // From 250 units behind the ship: the farther, the harder.
    const float d = c.reach - 10 + 250;
    // At level 1 the target stands at 190, so d is 440 and the push is 4.4 + 8.5 = 12.9. At level
    // 3 d is 600 and the push is 14.5.
    EXPECT_NEAR(inside->got_.accel[0].x, d / 100 + 8.5f, 1e-4);
    EXPECT_NEAR(inside->got_.accel[0].y, 0, 1e-6);
    const vector4 e = edge->got_.accel[0];
    // The push points away from (−250, 0), not from the ship, so its slope to a target at x = 100
    // is taken over 350. At level 1 that is 50 ÷ 350, or about 0.14.
    EXPECT_NEAR(e.y / e.x, (c.side - 10) / 350.0f, 1e-4);
    EXPECT_EQ(wall->got_.accel.size(), 1u) << "ground is pushed too";

    // The level goes; the charge towards the next one stays.
    EXPECT_EQ(s->getChargeLevel(), 0);
    // The 0.5 survives, and the frame of the blast still adds its usual 1/12.
    EXPECT_NEAR(s->getCharge(), 0.5f + 1.0f / 12, 1e-5);
    // A blast holds locking back for some frames, whereas the blast without charge in the next
    // test leaves the wait at 0.
    EXPECT_GT(s->getLockWait(), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, BlastTest,
                         ::testing::Values(BlastCase{1, 200, 60}, BlastCase{2, 280, 84}, BlastCase{3, 360, 108}));

TEST_F(ShipTest, ABlastWithoutChargeDoesNothing)
{
    start();
    placed(vector4(0, 0, 0, 1));
    Target* t = new Target(vector4(50, 0, 0, 1), 5);
    step();
    step({blast});
    EXPECT_TRUE(effects_.impactDirections_.empty());
    EXPECT_TRUE(t->got_.accel.empty());
    EXPECT_EQ(ship()->getLockWait(), 0);
}

TEST_F(ShipTest, TheBlastPushesOnlyWhatIsAhead)
{
    start();
    Player* s = placed(vector4(0, 0, 0, 1));
    // Fifteen frames at 6° make 90°, so the ship now aims straight up.
    steps(15, {ccw});
    ASSERT_NEAR(s->getDirection().y, 1.0f, 1e-5);
    Target* above = new Target(vector4(0, 150, 0, 1), 5);
    // At 150 units this target would be inside the level 1 box of a ship facing right. It stays
    // unpushed only if the box turns with the aim.
    Target* right = new Target(vector4(150, 0, 0, 1), 5);
    step();
    s->setCharge(s->getChargeStep() + 1);
    step({blast});
    EXPECT_EQ(above->got_.accel.size(), 1u);
    EXPECT_TRUE(right->got_.accel.empty());
}

// The frames are what one charge level takes for this number of participants in this mode.
struct ChargeCase {
    int participants;
    int mode;
    int frames;
};

class ChargeStepTest : public ShipTest, public ::testing::WithParamInterface<ChargeCase> {};

// 1/12 a frame: one level every 12 × step frames, the step by participants and mode.
TEST_P(ChargeStepTest, OneLevelTakesTwelveStepsOfFrames)
{
    const ChargeCase c = GetParam();
    start(c.participants, c.mode);
    EXPECT_NEAR(ship()->getChargeStep() * 12, static_cast<float>(c.frames), 1e-3);
    int frame = 0;
    // The bound ends the loop even if no level ever comes, so a broken charge fails the test and
    // does not hang it.
    while (ship()->getChargeLevel() == 0 && frame < c.frames + 10) {
        step();
        ++frame;
    }
    // Adding 1/12 again and again rounds a little, which may move the level by one frame either
    // way.
    EXPECT_NEAR(frame, c.frames, 1);
    EXPECT_EQ(ship()->getEmission(), vector4(2.0f, 0.5f, 2.0f, 1.0f)) << "the level-up flash";
}

// A level's frames are 12 times its step. The first row has a step of 80, giving 960, and the
// second has 0.7 × 130 = 91, giving 1092.
INSTANTIATE_TEST_SUITE_P(Steps, ChargeStepTest,
                         ::testing::Values(ChargeCase{1, 0, 960},   // 16 s on "light"
                                           ChargeCase{2, 1, 1092},  // 0.7 × 130
                                           ChargeCase{3, 2, 1296},  // 0.6 × 180
                                           ChargeCase{4, 4, 1680}), // 0.5 × 280
                         [](const auto& info) {
                             // GoogleTest needs test names that are unique and made of letters,
                             // digits and underscores, so the name is built from the two inputs
                             // that tell the rows apart.
                             return std::to_string(info.param.participants) + "Participants" + "Mode" +
                                    std::to_string(info.param.mode);
                         });

TEST_F(ShipTest, LevelThreeIsFrozenUntilABlastSpendsIt)
{
    start();
    Player* s = placed(vector4(0, 0, 0, 1));
    const float stepSize = s->getChargeStep();
    s->setCharge(stepSize * 3 + 1);
    EXPECT_EQ(s->getChargeLevel(), 3);
    const float frozen = s->getCharge();
    // Below level three, 100 frames would add about 8.3 to the charge.
    steps(100);
    // Neither setting the charge nor adding to it by name gets past the freeze.
    s->setCharge(stepSize * 5);
    s->call("addCharge", boost::any(50.0f));
    EXPECT_EQ(s->getChargeLevel(), 3);
    EXPECT_EQ(s->getCharge(), frozen);

    step({blast});
    EXPECT_EQ(s->getChargeLevel(), 0);
    // The blast lifts the freeze in its own frame, so that frame's 1/12 is already added to the
    // charge kept from before.
    EXPECT_NEAR(s->getCharge(), frozen + 1.0f / 12, 1e-5);
    // Charge given by name (debris destroyed) adds up the same way.
    s->call("addCharge", boost::any(stepSize));
    EXPECT_EQ(s->getChargeLevel(), 1);
}

// The hits go to one ship, and the flag tells whether their stun should add up to invulnerability.
struct StunCase {
    const char* name;
    std::vector<std::pair<int, float>> hits; // (frames after the first, amount)
    bool invulnerable;
};

class StunTest : public ShipTest, public ::testing::WithParamInterface<StunCase> {};

TEST_P(StunTest, StunReaching90GivesInvulnerability)
{
    start();
    Player* s = placed(vector4(0, 0, 0, 1));
    step();
    int frame = 0;
    float taken = 0;
    for (const auto& hit : GetParam().hits) {
        // The frame count carries over from hit to hit. Two hits with the same frame are thus sent
        // without a step between them and arrive together.
        for (; frame < hit.first; ++frame)
            step();
        send().sendDamage(nullptr, s, hit.second, nullptr);
        taken += hit.second;
    }
    step();
    // The wide tolerance covers the slow refill of 1/36 a frame, which comes to about 1.7 over the
    // 61 frames of the longest case.
    EXPECT_NEAR(s->getLife(), 400 - taken, 2.0f);
    if (!GetParam().invulnerable) {
        EXPECT_EQ(s->getInvincible(), 0);
        return;
    }
    // Reaching the limit clears the stun, so the next count starts from zero.
    EXPECT_EQ(s->getStun(), 0.0f);
    // Hits go unfelt for the 119 frames after the one that stunned, and count again after.
    steps(118);
    const float life = s->getLife();
    send().sendDamage(nullptr, s, 50, nullptr);
    step();
    // The hit of 50 is ignored, but life still refills by one frame's 1/36.
    EXPECT_NEAR(s->getLife(), life + 1.0f / 36, 1e-3);
    send().sendDamage(nullptr, s, 50, nullptr);
    step();
    EXPECT_NEAR(s->getLife(), life + 2.0f / 36 - 50, 1e-3);
}

// Stun adds up across hits and fades by about 1 in 12 frames. A hit of 60 has 59 left after 12
// frames, and 59 + 30 = 89 just misses 90. After 60 frames at that rate about 55 is left, and 55 +
// 40 = 95 is enough.
INSTANTIATE_TEST_SUITE_P(
    Hits, StunTest,
    ::testing::Values(StunCase{"OneHitOf90", {{0, 90}}, true}, StunCase{"JustBelow", {{0, 89}}, false},
                      StunCase{"TwoHitsInOneFrame", {{0, 60}, {0, 30}}, true},
                      StunCase{"TwoHitsASecondApart", {{0, 60}, {60, 40}}, true},
                      // 59 of the first are left after 12 frames.
                      StunCase{"TheFirstHitHasWornOff", {{0, 60}, {12, 30}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShipTest, DamageWhileInvulnerableIsIgnoredEntirely)
{
    start();
    Player* s = ship();
    // The case rests on the protection a new ship starts with, so the test stops here if that is
    // missing.
    ASSERT_GT(s->getInvincible(), 0);
    send().sendDamage(nullptr, s, 100, nullptr);
    step();
    EXPECT_EQ(s->getLife(), 400.0f);
    EXPECT_EQ(s->getStun(), 0.0f);
    EXPECT_TRUE(effects_.flashes[0]->raised_.empty());
}

// Every machine makes a flash for every ship, so that all build the same objects; only the ship
// flown here raises its own.
TEST_F(ShipTest, TheDamageFlashOfTheLocalShipRisesByTheHit)
{
    // Two ships in mode 1, with the second one flown on this machine.
    start(2, 1, 1);
    ASSERT_EQ(effects_.flashShips_, (std::vector<GameObject*>{ship(0), ship(1)}));
    ASSERT_EQ(ship(1)->getDamageFlash(), effects_.flashes[1]);
    EXPECT_FALSE(ship(0)->isLocal());
    EXPECT_TRUE(ship(1)->isLocal());
    Player* s = placed(ship(1)->getPosition(), 1);
    Player* other = placed(ship(0)->getPosition(), 0);
    for (float a : {0.5f, 1.0f, 2.0f, 3.0f, 3.5f}) {
        send().sendDamage(nullptr, s, a, nullptr);
        send().sendDamage(nullptr, other, a, nullptr);
    }
    step();
    // The rise goes in tiers, not in proportion: hits of 0.5 and 1 raise 0.5, hits of 2 and 3
    // raise 0.75, and 3.5 raises 1.2. All five hits arrive in one step, and each raises the flash
    // separately.
    EXPECT_EQ(effects_.flashes[1]->raised_, (std::vector<float>{0.5f, 0.5f, 0.75f, 0.75f, 1.2f}));
    EXPECT_TRUE(effects_.flashes[0]->raised_.empty());
    EXPECT_LT(s->getBodyColor().y, 0.1f) << "red after the hit";

    // A flash that is gone is no longer raised.
    send().sendKill(nullptr, effects_.flashes[1]);
    step();
    // The ship must let go of a killed flash, or the next hit would reach for an object that no
    // longer exists.
    EXPECT_EQ(s->getDamageFlash(), nullptr);
}

// Without a test's effects the game's hooks make them: the content's make the real ones.
TEST_F(ShipTest, TheGameHooksEffectsAreTheDefault)
{
    setEffectHooks(nullptr);
    ContentEffects real;
    // This is set before the start because the flashes are made along with the ships.
    hooks_.effects_ = &real;
    start();
    Player* s = placed(vector4(0, 0, 0, 1));
    send().sendDamage(nullptr, s, 5, nullptr);
    step();
    auto* flash = dynamic_cast<DamageFlash*>(s->getDamageFlash());
    ASSERT_NE(flash, nullptr);
    // Raised to 1.2 by the hit, then faded once in the same frame.
    EXPECT_NEAR(flash->getIntensity(), 1.16f, 1e-6);

    s->setCharge(s->getChargeStep() + 1);
    step({blast});
    // The recording effects are not in use here, so the test looks for the impact among the game's
    // own objects.
    int directional = 0;
    for (const auto& entry : game_->getObjects())
        directional += dynamic_cast<DirectionalImpact*>(entry.second) ? 1 : 0;
    EXPECT_EQ(directional, 1);
}

TEST_F(ShipTest, LifeRefillsSlowlyAndNeverPasses400)
{
    start();
    Player* s = ship();
    s->setLife(500);
    EXPECT_EQ(s->getLife(), 400.0f);
    // The named call carries its argument in a boost::any, which keeps the exact type, hence a
    // float literal.
    s->call("setLife", boost::any(100.0f));
    steps(36);
    // Thirty-six frames at 1/36 each give back one point of life.
    EXPECT_NEAR(s->getLife(), 101.0f, 1e-3);
}

// Says whether the ship meets debris or an ordinary target, and the life that one contact costs.
struct ContactCase {
    const char* name;
    bool debris;
    float damage;
};

class ContactTest : public ShipTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ContactTest, AContactPushesTheShipOutAndCostsLife)
{
    start();
    Player* s = placed(vector4(0, 0, 0, 1));
    // The casts give both branches one common type, which the conditional operator needs for two
    // unrelated pointer types.
    GameObject* other = GetParam().debris ? static_cast<GameObject*>(new Debris(vector4(8, 0, 0, 1), 1))
                                          : static_cast<GameObject*>(new Target(vector4(8, 0, 0, 1), 6));
    step();
    step();
    EXPECT_NEAR(s->getLife(), 400 - GetParam().damage, 1e-4);
    // Out along the normal by the depth (radii 5 and 6, 8 apart).
    EXPECT_NEAR(s->getPosition().x, -3.0f, 1e-4);
    EXPECT_EQ(other->isKilled(), GetParam().debris);
    // The push has already parted the two, so this step brings no second contact and only the
    // refill changes the life.
    step();
    EXPECT_NEAR(s->getLife(), 400 - GetParam().damage + 1.0f / 36, 1e-4) << "out of contact";
}

INSTANTIATE_TEST_SUITE_P(Contacts, ContactTest,
                         ::testing::Values(ContactCase{"DebrisCosts10AndBreaks", true, 10},
                                           ContactCase{"AnythingElseCosts1", false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShipTest, APushOffTheScreenIsRefusedAndTheContactGoesOn)
{
    start();
    // 380 is just inside the right edge (the view is 769.8 units wide at z = 0).
    Player* s = placed(vector4(380, 0, 0, 1));
    // The depth is 5 + 10 − 8 = 7, which would move the ship to 387, past the edge at 384.9. The
    // push is refused, the overlap stays, and every frame counts as a new contact.
    new Target(vector4(372, 0, 0, 1), 10);
    step();
    for (int i = 0; i < 5; ++i)
        step();
    EXPECT_EQ(s->getPosition().x, 380.0f);
    // Five contacts cost 5. The tolerance leaves room for the refill of about 0.14 in those
    // frames.
    EXPECT_NEAR(s->getLife(), 395.0f, 0.2f) << "one a contact frame";
}

// The ship is put at the first point, and the second vector is the move expected in its first
// frame.
struct EdgeCase {
    const char* name;
    vector4 at;
    vector4 back;
};

class EdgeTest : public ShipTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(EdgeTest, AShipOffTheScreenComesBackAtItsSpeed)
{
    start();
    Player* s = placed(GetParam().at);
    step();
    const vector4 moved = s->getPosition() - GetParam().at;
    EXPECT_NEAR(moved.x, GetParam().back.x, 1e-4);
    EXPECT_NEAR(moved.y, GetParam().back.y, 1e-4);
    int frames = 0;
    // Half the view is about 384.9 by 288.7, so these limits lie just outside it. From 420 at 3 a
    // frame the ship gets to 384 after 12 steps, counting the one above.
    while (!(std::fabs(s->getPosition().x) < 385 && std::fabs(s->getPosition().y) < 289) && frames < 100) {
        step();
        ++frames;
    }
    EXPECT_LT(frames, 100);
    const vector4 stay = s->getPosition();
    step();
    // Once inside, the ship is no longer carried along and must stand still without input.
    EXPECT_EQ(s->getPosition(), stay);
}

INSTANTIATE_TEST_SUITE_P(Edges, EdgeTest,
                         ::testing::Values(EdgeCase{"Right", {420, 0, 0, 1}, {-3, 0, 0}},
                                           EdgeCase{"Left", {-420, 0, 0, 1}, {3, 0, 0}},
                                           EdgeCase{"Top", {0, 320, 0, 1}, {0, -3, 0}},
                                           EdgeCase{"BottomRight", {400, -300, 0, 1}, {-3, 3, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShipTest, ADestroyedShipExplodesAndLeavesItsSlotEmpty)
{
    start();
    Player* s = placed(vector4(0, 0, 0, 1));
    new Target(vector4(200, 0, 0, 1));
    new Target(vector4(-200, 0, 0, 1));
    step();
    steps(3, {lock});
    ASSERT_EQ(s->getLocks().size(), 2u);
    send().sendDamage(nullptr, s, 500, nullptr);
    // Lock stays held in the frame of death, so the ship dies with two locks that were never
    // released.
    step({lock});
    // The slot is empty within the same step. From here on the test leaves the old pointer alone
    // and asks the game for the ship.
    EXPECT_EQ(game_->getPlayer(0), nullptr);
    EXPECT_EQ(effects_.explosions_, 20);
    EXPECT_EQ(effects_.explosionScale_, 1.5f);
    EXPECT_EQ(effects_.bigImpacts_, 1);
    // With lock no longer held, a living ship would now release two rays, so this step shows that
    // the dead one fires nothing.
    step();
    EXPECT_TRUE(LockMarker::Drawer::get().getSprites().empty()) << "markers die with their holder";
    EXPECT_TRUE(raysOf(*game_).empty()) << "no volley from a dead ship";

    // The continue screen's respawn makes a new ship in the slot.
    game_->spawnPlayer(0);
    // The new ship must not inherit the old one's damage, and it gets the full starting
    // invulnerability again.
    ASSERT_NE(ship(), nullptr);
    EXPECT_EQ(ship()->getLife(), 400.0f);
    EXPECT_EQ(ship()->getInvincible(), Player::startInvincible);
}

} // namespace
} // namespace trenzel::test
