// The projectiles: the ship's laser and rays with their lock markers, and the enemies' beams,
// red rays and fire balls, among stand-in enemies, debris and ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "player/Blaster.h"
#include "player/GLaser.h"
#include "player/Laser.h"
#include "player/LaserBit.h"
#include "player/LockMarker.h"
#include "player/Ray.h"
#include "player/RedRay.h"
#include "player/RedRayBit.h"
#include "player/tests/ShipFixture.h"

namespace trenzel::test {
namespace {

using namespace word;

// Collects the live objects that are a T, or derive from it, in the order getObjects() yields
// them. The tests index the result, so they rely on that order matching the order of creation.
template <class T>
std::vector<T*> all(Game& game)
{
    std::vector<T*> found;
    for (const auto& entry : game.getObjects())
        if (auto* o = dynamic_cast<T*>(entry.second))
            found.push_back(o);
    return found;
}

// --- the ship's laser -------------------------------------------------------------------------

struct PierceCase {
    const char* name;
    // Given to the first cube only; the second and third fly at 1 in both cases.
    float firstSpeed;
    bool secondHit;
};

class PierceTest : public ShipTest, public ::testing::WithParamInterface<PierceCase> {};

// The cubes stay whole here, so the stream keeps meeting them.
TEST_P(PierceTest, ALaserPointPassesOneSlowCubeAndStopsAtTheNext)
{
    start();
    Player* s = placed(vector4(0, 0, 0, 1));
    auto* first = new Debris(vector4(100, 0, 0, 1), GetParam().firstSpeed, false);
    auto* second = new Debris(vector4(160, 0, 0, 1), 1, false);
    // Stands behind the second cube to show where the stream ends: no point may reach it, however
    // fast the first cube is.
    auto* third = new Debris(vector4(220, 0, 0, 1), 1, false);
    step();
    // Long enough to rule out a stream that merely falls short: at 20 units a frame a point needs
    // about 11 frames to the third cube at 220, and 40 are run.
    steps(40, {laser});
    EXPECT_FALSE(first->got_.damage.empty());
    // Compares two booleans: with secondHit true the damage list must not be empty, with false it
    // must be.
    EXPECT_EQ(second->got_.damage.empty(), !GetParam().secondHit);
    EXPECT_TRUE(third->got_.damage.empty());
    // In the ship's name, for the credit.
    EXPECT_EQ(first->got_.damageFrom[0], s);
    EXPECT_EQ(first->got_.damage[0], 1.0f);
    // Each contact sparks: a flash of 30 and two particles.
    EXPECT_EQ(effects_.flashes_[0], 30.0f);
    EXPECT_EQ(effects_.particles_, 2 * static_cast<int>(effects_.flashes_.size()));
}

INSTANTIATE_TEST_SUITE_P(Debris, PierceTest,
                         ::testing::Values(PierceCase{"SlowThenSlow", 1, true}, PierceCase{"FastStopsIt", 8, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShipTest, AnEnemyStopsTheLaserAndTheLaserSparesShips)
{
    start(2);
    Player* s = placed(vector4(0, 0, 0, 1));
    // The second ship stands in the line of fire, in front of the wall. Damage on the wall
    // therefore also proves that the points flew through this ship and did not just miss it.
    placed(vector4(100, 0, 0, 1), 1);
    auto* wall = new Target(vector4(200, 0, 0, 1), 10);
    auto* behind = new Target(vector4(260, 0, 0, 1), 10);
    step();
    steps(40, {laser});
    EXPECT_EQ(ship(1)->getLife(), 400.0f);
    EXPECT_FALSE(wall->got_.damage.empty());
    // The source is the laser object, while damageFrom names the ship that gets the credit. The
    // laser must still be held here, or getLaser() would return null.
    EXPECT_EQ(wall->got_.damageSource[0], s->getLaser());
    EXPECT_GT(wall->got_.collides, 0) << "told of the contact";
    EXPECT_TRUE(behind->got_.damage.empty());
}

TEST_F(ShipTest, TheStreamFliesOnAfterReleaseAndTheLaserGoesWithItsLastPoint)
{
    start();
    placed(vector4(0, 0, 0, 1));
    step();
    steps(10, {laser});
    GLaser* l = ship()->getLaser();
    ASSERT_NE(l, nullptr);
    // A new point every frame, 20 units a frame.
    ASSERT_EQ(l->getPoints().size(), 10u);
    // The list runs from newest at the front to oldest at the back. The oldest point was made in
    // the first of the 10 frames and has moved in the 9 since: 9 × 20 = 180.
    EXPECT_NEAR(l->getPoints().back().position.x, 180.0f, 1e-3);
    // Taken while the laser exists, because the loop below must ask for it by id once the pointer
    // may no longer be used.
    const unsigned id = l->getId();
    // A step without the button is the release: the ship lets go of the laser at once, but the
    // object stays in the game until its points are gone.
    step();
    EXPECT_EQ(ship()->getLaser(), nullptr);
    EXPECT_TRUE(l->isStopped());
    int frames = 0;
    while (game_->findObject(id) && frames < 100) {
        step();
        ++frames;
    }
    // Its newest point is 300 screen units past the edge (746 world units at z = 0) after 37.
    EXPECT_GT(frames, 20);
    EXPECT_LT(frames, 60);
}

TEST_F(ShipTest, TheStreamBendsAsTheShipTurns)
{
    start();
    placed(vector4(0, 0, 0, 1));
    step();
    steps(10, {laser});
    // Five turning frames add five points, so indices 0 to 4 were fired during the turn and index
    // 5 is the newest one fired straight along x. Its y can leave 0 only through the smoothing
    // between neighbours.
    steps(5, {laser | ccw});
    GLaser* l = ship()->getLaser();
    ASSERT_NE(l, nullptr);
    const auto& points = l->getPoints();
    // The newest points fly the new aim, the old ones the old; in between it curves.
    EXPECT_GT(points.front().direction.y, 0.4f);
    EXPECT_EQ(points.back().direction.y, 0.0f);
    EXPECT_GT(points[5].position.y, 0.0f) << "pulled toward its turned neighbours";
}

TEST_F(ShipTest, TheLaserDamageFollowsTheParticipants)
{
    // Damage per point, indexed by participants minus one. The total still grows with each ship:
    // 1.0, 1.2, 1.35 and 1.6 for one to four of them.
    const float damage[4] = {1.0f, 0.6f, 0.45f, 0.4f};
    for (int n = 1; n <= 4; ++n) {
        start(n);
        step({laser});
        ASSERT_NE(ship()->getLaser(), nullptr);
        EXPECT_EQ(ship()->getLaser()->getDamage(), damage[n - 1]) << n;
    }
}

// --- rays and markers -------------------------------------------------------------------------

struct RetargetCase {
    const char* name;
    float distance;
    bool retargets;
};

class RetargetTest : public ShipTest, public ::testing::WithParamInterface<RetargetCase> {};

TEST_P(RetargetTest, ARayWhoseTargetDiesTakesTheNearestEnemyWithin500OrVanishes)
{
    start();
    Player* s = placed(vector4(0, 0, 0, 1));
    auto* target = new Target(vector4(-300, 250, 0, 1));
    // Starts far off, and is moved only after the ray is seen to hold its first target, so that
    // the distance is exact when that target dies.
    auto* next = new Target(vector4(1400, 1400, 0, 1));
    auto* ray = new Ray(vector4(0, 0, 0, 1), s, vector4(-5, 0, 0, 0), target);
    const unsigned id = ray->getId();
    step();
    ASSERT_EQ(ray->getTarget(), target);
    // The next enemy stands at the distance from where the ray is now.
    next->setPosition(ray->getPosition() + vector4(0, -GetParam().distance, 0, 0));
    // The kill is a message that takes effect in the following step, in which the ray must also
    // react.
    send().sendKill(nullptr, target);
    step();
    if (GetParam().retargets) {
        ASSERT_NE(game_->findObject(id), nullptr);
        EXPECT_EQ(ray->getTarget(), next);
    } else {
        // Asked by id, since the ray may already be deleted and its pointer must not be touched.
        EXPECT_EQ(game_->findObject(id), nullptr);
    }
}

// The two outer cases lie 20 units to either side of the 500 limit, which leaves room for what the
// ray moves between the placing and its search.
INSTANTIATE_TEST_SUITE_P(Distances, RetargetTest,
                         ::testing::Values(RetargetCase{"Near", 80, true}, RetargetCase{"Within300", 250, true},
                                           RetargetCase{"Within500", 480, true}, RetargetCase{"TooFar", 520, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShipTest, ARayHomesInAndHitsItsTargetInItsOwnersName)
{
    start();
    Player* s = placed(vector4(0, 0, 0, 1));
    auto* target = new Target(vector4(200, 150, 0, 1));
    step();
    // Launched at 15 a frame away from the target, which lies to the right and above, so only
    // homing can bring about the hit.
    auto* ray = new Ray(vector4(20, 0, 0, 1), s, vector4(-15, 0, 0, 0), target);
    const unsigned id = ray->getId();
    int frames = 0;
    // The cap of 240 ends the loop if the ray never hits; the check after it then fails instead of
    // the test hanging.
    while (game_->findObject(id) && frames < 240) {
        step();
        ++frames;
    }
    EXPECT_LT(frames, 120);
    // The target, older than the ray, hears of it in the next step.
    step();
    ASSERT_EQ(target->got_.damage.size(), 1u);
    EXPECT_EQ(target->got_.damage[0], 1.0f);
    EXPECT_EQ(target->got_.damageFrom[0], s);
    // Searches the whole list, because the flash of 40 need not be the first or the last one
    // recorded.
    EXPECT_NE(std::find(effects_.flashes_.begin(), effects_.flashes_.end(), 40.0f), effects_.flashes_.end());
}

TEST_F(ShipTest, ARayFliesThroughSlowDebrisLosingALifeEachTime)
{
    start();
    Player* s = placed(vector4(0, 0, 0, 1));
    auto* target = new Target(vector4(400, 0, 0, 1));
    std::vector<Debris*> cubes;
    std::vector<unsigned> ids;
    for (int i = 0; i < 4; ++i) {
        // Cubes at x = 60, 110, 160 and 210, all on the straight line to the target at 400. Unlike
        // in the laser tests the third argument is left out, and these cubes break when hit.
        cubes.push_back(new Debris(vector4(60.0f + 50.0f * static_cast<float>(i), 0, 0, 1), 1));
        // Ids are kept beside the pointers because the first three cubes are deleted during the
        // flight; only the fourth may be used through its pointer afterwards.
        ids.push_back(cubes.back()->getId());
    }
    step();
    auto* ray = new Ray(vector4(10, 0, 0, 1), s, vector4(15, 0, 0, 0), target);
    const unsigned id = ray->getId();
    for (int i = 0; i < 60 && game_->findObject(id); ++i)
        step();
    // The last cube, older than the ray, breaks in the next step.
    step();
    // Three cubes break it (each breaks too); the fourth and the target stay untouched.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(game_->findObject(ids[static_cast<std::size_t>(i)]), nullptr) << i;
    EXPECT_NE(game_->findObject(ids[3]), nullptr);
    EXPECT_TRUE(cubes[3]->got_.damage.empty());
    EXPECT_TRUE(target->got_.damage.empty());
    EXPECT_EQ(game_->findObject(id), nullptr);
}

TEST_F(ShipTest, AMarkerClosesInAndLivesUntilItsRayOrTargetDies)
{
    start();
    Player* s = placed(vector4(0, 0, 0, 1));
    auto* first = new Target(vector4(300, 100, 0, 1));
    auto* second = new Target(vector4(300, -120, 0, 1));
    step();
    // Holding lock takes one target a frame: one marker after this step, two after the next, in
    // the order the targets were made.
    step({lock});
    LockMarker::Drawer& drawer = LockMarker::Drawer::get();
    ASSERT_EQ(drawer.getSprites().size(), 1u);
    LockMarker* m = drawer.getSprites()[0];
    EXPECT_EQ(m->getTarget(), first);
    EXPECT_EQ(m->getHolder(), s);
    // From 120 to 20 units, 8 a frame, fading in.
    EXPECT_EQ(m->getSize(), 112.0f);
    EXPECT_NEAR(m->getColor().w, 1 - 112.0f / 120, 1e-6);
    step({lock});
    ASSERT_EQ(drawer.getSprites().size(), 2u);
    steps(20, {lock});
    // The 100 units from 120 down to 20 take 12.5 steps of 8, so the thirteenth is cut short at
    // 20. This is the 22nd frame, well past that; the alpha has stopped at 1 − 20/120, about 0.83.
    EXPECT_EQ(m->getSize(), 20.0f);
    EXPECT_NEAR(m->getColor().w, 1 - 20.0f / 120, 1e-6);
    EXPECT_EQ(m->getPosition(), first->getPosition());

    // Releasing lock launches one ray for each marker, and the markers pass from the ship to their
    // rays. From here a marker's life hangs on its ray as well as on its target.
    step({});
    const std::vector<Ray*> rays = all<Ray>(*game_);
    ASSERT_EQ(rays.size(), 2u);
    std::vector<GameObject*> holders;
    for (LockMarker* marker : drawer.getSprites())
        holders.push_back(marker->getHolder());
    EXPECT_EQ(holders, (std::vector<GameObject*>{rays[0], rays[1]}));

    // The first ray dies: its marker goes, the other stays with its ray.
    send().sendKill(nullptr, rays[0]);
    // Two steps, so that the marker may notice the death one step after the kill is handled.
    steps(2);
    ASSERT_EQ(drawer.getSprites().size(), 1u);
    EXPECT_EQ(drawer.getSprites()[0]->getTarget(), second);
    // Its target dies: the marker goes (the ray flies on to retarget).
    send().sendKill(nullptr, second);
    steps(2);
    EXPECT_TRUE(drawer.getSprites().empty());
}

// --- enemy beams ------------------------------------------------------------------------------

// An emitter facing +x, with a group its parts share.
class Emitter : public Target {
public:
    explicit Emitter(const vector4& at) : Target(at, 5) {}
};

TEST_F(ShipTest, AnEnemyBeamGrowsStopsAtWhatItHitsAndSparesItsGroup)
{
    start();
    Player* s = placed(vector4(0, 200, 0, 1));
    auto* emitter = new Emitter(vector4(-300, 0, 0, 1));
    auto* part = new Target(vector4(-250, 0, 0, 1), 8);
    // Sharing the emitter's group is what spares this part: it stands on the beam's axis, only 50
    // units out.
    part->setGroup(emitter->getGroup());
    auto* cube = new Debris(vector4(-200, 0, 0, 1), 1, false);
    auto* wall = new Wall(vector4(-100, 0, 0, 1), vector4(10, 50, 10, 0));
    // Behind the wall, 300 units from the emitter. The 45 frames run here would let an unstopped
    // beam grow to 450, so an untouched target proves that the wall blocks it.
    auto* hidden = new Target(vector4(0, 0, 0, 1), 8);
    step();
    auto* beam = new Laser(emitter, emitter);
    // Constructing the beam announces nothing; the ring comes with its first step.
    EXPECT_EQ(effects_.blueRings_, 0);
    step();
    EXPECT_EQ(effects_.blueRings_, 1) << "announced as it appears";
    EXPECT_EQ(beam->getLength(), 0.0f + 10);
    steps(4);
    EXPECT_EQ(beam->getLength(), 50.0f) << "10 a frame";
    steps(40);
    // Through the cube, stopped at the wall's face (x = −110: 190 from the emitter).
    EXPECT_NEAR(beam->getLength(), 190.0f, 5.0f);
    EXPECT_TRUE(part->got_.damage.empty());
    EXPECT_FALSE(cube->got_.damage.empty());
    EXPECT_GT(wall->got_.collides, 0);
    EXPECT_TRUE(hidden->got_.damage.empty());
    EXPECT_EQ(s->getLife(), 400.0f);
    EXPECT_EQ(cube->got_.damageFrom[0], emitter);
    EXPECT_EQ(cube->got_.damage[0], 1.5f);
}

TEST_F(ShipTest, AnEnemyBeamFadesWhenToldOrWhenItsOwnerDies)
{
    start();
    auto* emitter = new Emitter(vector4(-300, 0, 0, 1));
    auto* told = new Laser(emitter, emitter);
    // A second beam on the same emitter, never told to fade, serves as the control: it must
    // outlive the first and fade only through its owner's death.
    auto* orphan = new Laser(emitter, emitter);
    const unsigned toldId = told->getId(), orphanId = orphan->getId();
    steps(5);
    told->startFading();
    int frames = 0;
    // 40 steps of 0.02 bring the value from 1 to 0.2, and one more takes it below, hence 41; the
    // tolerance of 1 covers rounding at the limit.
    while (game_->findObject(toldId) && frames < 100) {
        step();
        ++frames;
    }
    // 0.02 a frame from 1 to below 0.2.
    EXPECT_NEAR(frames, 41, 1);
    ASSERT_NE(game_->findObject(orphanId), nullptr);
    EXPECT_FALSE(orphan->isFading());
    send().sendKill(nullptr, emitter);
    step();
    step();
    ASSERT_NE(game_->findObject(orphanId), nullptr);
    EXPECT_TRUE(orphan->isFading());
    // Covers the 41 frames of a fade with a few to spare.
    steps(45);
    EXPECT_EQ(game_->findObject(orphanId), nullptr);
}

TEST_F(ShipTest, ALaserBitGlidesInFiresAndGoesWithItsBeam)
{
    start();
    placed(vector4(0, 200, 0, 1));
    auto* owner = new Target(vector4(-350, 0, 0, 1), 5);
    auto* bit = new LaserBit(vector4(-350, 0, 0, 1), vector4(-300, -50, 0, 1), owner);
    const unsigned id = bit->getId();
    steps(20);
    EXPECT_NEAR(bit->getPosition().x, -300.0f, 0.5f);
    EXPECT_NEAR(bit->getPosition().y, -50.0f, 0.5f);
    // With the 20 steps of gliding this makes 50 frames without a beam; the beam appears in the
    // 51st.
    steps(30);
    EXPECT_EQ(bit->getLaser(), nullptr);
    step();
    Laser* beam = bit->getLaser();
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->getRadius(), 25.0f);
    // The beam belongs to the bit's owner, not to the bit.
    EXPECT_EQ(beam->getOwner(), owner);
    steps(80);
    EXPECT_TRUE(beam->isFading());
    // More than the 41 frames a beam needs to fade out, so both the beam and the bit that waits
    // for it must be gone.
    steps(60);
    EXPECT_EQ(game_->findObject(id), nullptr) << "gone with its beam";
    EXPECT_TRUE(all<Laser>(*game_).empty());
}

// --- red rays ---------------------------------------------------------------------------------

TEST_F(ShipTest, ARedRayHomesFor60FramesThenSpeedsUpStraight)
{
    start();
    placed(vector4(-370, -270, 0, 1));
    auto* core = new Target(vector4(300, 200, 0, 1), 10);
    auto* ray = new RedRay(vector4(300, 200, 0, 1), vector4(0, 3, 0, 0), core);
    EXPECT_EQ(ray->getGroup(), core->getGroup()) << "spares its boss";
    EXPECT_EQ(ray->getKind(), 0x404u);
    steps(30);
    // Turned from flying up toward the ship below.
    EXPECT_LT(ray->getVelocity().y, 0.0f);
    // Completes the 60 homing frames, so the heading and speed read next are the final homed ones.
    steps(30);
    const vector4 heading = vesk::normalise(ray->getVelocity());
    const float speed = vesk::length(ray->getVelocity());
    steps(10);
    EXPECT_NEAR(vesk::dot(vesk::normalise(ray->getVelocity()), heading), 1.0f, 1e-5);
    // The 10 frames after homing add 0.5 in all, or 0.05 a frame, while the dot product of 1 shows
    // that the direction holds.
    EXPECT_NEAR(vesk::length(ray->getVelocity()), speed + 0.5f, 1e-3);
}

TEST_F(ShipTest, ARedRayBouncesOffGroundAndHurtsTheShipItMeets)
{
    start();
    Player* s = placed(vector4(0, -250, 0, 1));
    auto* core = new Target(vector4(370, 280, 0, 1), 5);
    // A floor between the ray and the ship it homes on.
    new Wall(vector4(0, -100, 0, 1), vector4(300, 10, 50, 0));
    // The floor reaches from y = −110 to −90, and the ray starts at −60 falling 6 a frame, so it
    // meets the top face within a few frames.
    auto* ray = new RedRay(vector4(-200, -60, 0, 1), vector4(2, -6, 0, 0), core);
    // Stops at the first loss of life, so that velocity and flash are read right after the first
    // bounce, before homing turns the ray down again.
    for (int i = 0; i < 30 && ray->getLife() == 3.0f; ++i)
        step();
    EXPECT_EQ(ray->getLife(), 2.0f);
    EXPECT_GT(ray->getVelocity().y, 0.0f) << "reflected";
    EXPECT_EQ(effects_.flashes_.back(), 40.0f);

    // Flying into the ship: 3 damage and the ray is gone.
    auto* third = new RedRay(s->getPosition() + vector4(0, 30, 0, 0), vector4(0, -15, 0, 0), core);
    const unsigned id = third->getId();
    // Ends any invincibility the ship still has, which would otherwise swallow the hit.
    s->setInvincible(0);
    const float life = s->getLife();
    steps(4);
    EXPECT_EQ(game_->findObject(id), nullptr);
    EXPECT_LT(s->getLife(), life - 3.0f);
}

TEST_F(ShipTest, AShipsBlastPushesARedRayAndMakesItStopSparingItsBoss)
{
    start();
    Player* s = placed(vector4(0, 0, 0, 1));
    auto* core = new Target(vector4(370, 0, 0, 1), 5);
    auto* ray = new RedRay(vector4(120, 0, 0, 1), vector4(-1, 0, 0, 0), core);
    // Saved because a blast moves the ray out of its boss's group, and that shared group is what
    // spared the boss.
    const unsigned before = ray->getGroup();
    step();
    // One above the charge step, so that the ship has enough charge for the blast in the next
    // step.
    s->setCharge(s->getChargeStep() + 1);
    step({blast});
    EXPECT_NE(ray->getGroup(), before);
    EXPECT_EQ(ray->getPusher(), s);
    // Pushed twice as hard as the blast says.
    EXPECT_GT(ray->getVelocity().x, 15.0f);
}

TEST_F(ShipTest, ARedRayBitFiresAFanOfFifteenAndGoes)
{
    start();
    placed(vector4(-200, 0, 0, 1));
    auto* core = new Target(vector4(300, 0, 0, 1), 5);
    auto* bit = new RedRayBit(vector4(300, 0, 0, 1), vector4(250, 0, 0, 1), core);
    const unsigned id = bit->getId();
    // The bit holds its fire for 50 frames; in the 51st it fires the whole fan and is removed.
    steps(50);
    EXPECT_TRUE(all<RedRay>(*game_).empty());
    step();
    const std::vector<RedRay*> rays = all<RedRay>(*game_);
    ASSERT_EQ(rays.size(), 15u);
    EXPECT_EQ(effects_.redRings_, 1);
    EXPECT_EQ(game_->findObject(id), nullptr);
    // Away from the ship first, alternating sides 10° further every second ray: ±70° at the
    // ends (turned a little by their first frame of homing).
    for (RedRay* r : rays)
        EXPECT_GT(r->getVelocity().x, 0.0f);
    // Rays pair up after the first: odd indices go below the axis, even ones above, each pair 10°
    // wider. Seven pairs end at indices 13 and 14.
    for (std::size_t k = 1; k + 1 < rays.size(); k += 2) {
        EXPECT_LT(rays[k]->getVelocity().y, 0.0f) << k;
        EXPECT_GT(rays[k + 1]->getVelocity().y, 0.0f) << k;
    }
    EXPECT_NEAR(degreesOf(rays[0]->getVelocity()), 0.0f, 1.0f);
    // The outermost pair starts at −70° and +70°, 140° apart. The ship lies to the left, so homing
    // turns both further outward, and the spread can only grow from there.
    const float spread = degreesOf(rays[14]->getVelocity()) - degreesOf(rays[13]->getVelocity());
    EXPECT_GE(spread, 140.0f);
    EXPECT_LT(spread, 150.0f);

    // A core below 0 life ends a bit before it fires.
    core->setLife(-1);
    auto* late = new RedRayBit(vector4(300, 0, 0, 1), vector4(250, 0, 0, 1), core);
    const unsigned lateId = late->getId();
    step();
    EXPECT_EQ(game_->findObject(lateId), nullptr);
}

// --- fire balls -------------------------------------------------------------------------------

TEST_F(ShipTest, ABlasterHurtsWhatItPassesAndStopsOnlyAtGround)
{
    start();
    Player* s = placed(vector4(-100, 0, 0, 1));
    auto* owner = new Target(vector4(-300, 0, 0, 1), 5);
    auto* friendPart = new Target(vector4(-250, 0, 0, 1), 8);
    friendPart->setGroup(owner->getGroup());
    auto* enemy = new Target(vector4(50, 0, 0, 1), 8);
    // Set 5 units above the ball's axis, so that the push has a definite upward side to check.
    auto* cube = new Debris(vector4(120, 5, 0, 1), 1, false);
    auto* wall = new Wall(vector4(250, 0, 0, 1), vector4(10, 100, 10, 0));
    step();
    auto* ball = new Blaster(vector4(-290, 0, 0, 1), vector4(1, 0, 0, 0), owner);
    const unsigned id = ball->getId();
    int frames = 0;
    while (game_->findObject(id) && frames < 400) {
        step();
        ++frames;
    }
    // From −290 to the wall's face less the radius, 225, are 515 units. At the starting velocity
    // of 1 a frame that would exceed the cap, so the ball must also gain speed.
    EXPECT_LT(frames, 400);
    EXPECT_TRUE(friendPart->got_.damage.empty());
    EXPECT_FALSE(enemy->got_.damage.empty());
    EXPECT_EQ(enemy->got_.damageFrom[0], owner);
    EXPECT_LT(s->getLife(), 400.0f);
    ASSERT_FALSE(cube->got_.accel.empty());
    EXPECT_GT(cube->got_.accel[0].y, 0.0f) << "shoved aside";
    EXPECT_FALSE(cube->isKilled());
    // A flight of 100 frames, for example, gives 20 trail explosions and the final three, 23 in
    // all, give or take one for where the count begins.
    EXPECT_NEAR(effects_.cubeExplosions_, 3 + frames / 5, 1) << "a trail every fifth frame, three at the end";
    // It ended at the wall's face (x = 240, its radius 15), still a frame from deletion.
    EXPECT_GT(ball->getPosition().x, 220.0f);
    EXPECT_LT(ball->getPosition().x, 240.0f);
    EXPECT_TRUE(wall->got_.damage.empty());
}

} // namespace
} // namespace trenzel::test
