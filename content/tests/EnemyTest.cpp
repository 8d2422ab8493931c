// The enemy framework: credit, what a destroyed body leaves, bounds, invulnerable mode,
// controllers and the shared operations.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "content/BasicEnemy.h"
#include "content/EnemyControler.h"
#include "content/EnemyOperations.h"
#include "content/Fraction.h"
#include "content/HaveInvincibleMode.h"
#include "content/tests/ContentFixture.h"

namespace trenzel::test {

namespace {

// Takes the full edge, while the box is built from half extents around the origin, so cube(10)
// reaches 5 to each side.
vesk::Box cube(float edge) { return vesk::Box(vesk::vector4(edge / 2, edge / 2, edge / 2, 0)); }

// Notes who destroyed its enemy.
class Witness : public TControler<BasicEnemy> {
public:
    // Adds one entry per destroy message, so the size of killers_ also tells how many times the
    // enemy was destroyed.
    void onDestroy(DestroyMessage* m) override { killers_.push_back(m->getFrom()); }
    std::vector<GameObject*> killers_;
};

Enemy* enemyAt(const vesk::vector4& p, float edge, float life)
{
    Enemy* e = new Enemy;
    e->setBox(cube(edge));
    e->setPosition(p);
    e->setLife(life);
    return e;
}

// An enemy that is not a ship and not debris, as a second source of damage.
Enemy* bystander() { return enemyAt(vesk::vector4(0, 1300, 0, 1), 10, 100); }

} // namespace

class EnemyTest : public ContentTest {};

// shipFirst only matters when shipHits is set; otherwise the ship sends nothing.
struct CreditCase {
    const char* name;
    bool shipHits;
    bool shipFirst;
    bool creditsShip;
};

class CreditTest : public EnemyTest, public ::testing::WithParamInterface<CreditCase> {};

// The last ship to hit in the frame gets the kill, even when the finishing blow is another's.
TEST_P(CreditTest, DestroyGoesToTheLastShipThatHitInTheFrame)
{
    const CreditCase& c = GetParam();
    start();
    // Life 3 is more than the ship's 1 point and less than the other's 5, so the other enemy's
    // blow is the finishing one in every row.
    Enemy* e = enemyAt(vesk::vector4(0, 0, 0, 1), 10, 3);
    e->setChargeAward(7);
    // The test keeps its own reference, because killers_ is read after the enemy holding this
    // controller has been destroyed.
    vesk::Ref<Witness> witness(new Witness);
    e->setControler(witness.get());
    Enemy* other = bystander();
    step();
    if (c.shipHits && c.shipFirst)
        send().sendDamage(ship(), e, 1, nullptr);
    send().sendDamage(other, e, 5, nullptr);
    if (c.shipHits && !c.shipFirst)
        send().sendDamage(ship(), e, 1, nullptr);
    // Both hits were sent since the last step, so they count as hits of the same frame.
    step();
    ASSERT_EQ(witness->killers_.size(), 1u);
    EXPECT_EQ(witness->killers_[0], c.creditsShip ? static_cast<GameObject*>(ship()) : other);
    // The charge award follows the credit: the ship gains the full 7 or nothing.
    EXPECT_EQ(ship()->charge_, c.creditsShip ? 7.0f : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Orders, CreditTest,
                         ::testing::Values(CreditCase{"shipThenDebris", true, true, true},
                                           CreditCase{"debrisThenShip", true, false, true},
                                           CreditCase{"debrisAlone", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyTest, DamageToASpentBodyChangesNothing)
{
    start();
    Enemy* e = enemyAt(vesk::vector4(0, 0, 0, 1), 10, 1);
    vesk::Ref<Witness> witness(new Witness);
    e->setControler(witness.get());
    step();
    send().sendDamage(ship(), e, 2, nullptr);
    send().sendDamage(ship(), e, 2, nullptr);
    step();
    // The first hit takes life from 1 to -1. A second one that counted would leave -3 and might
    // add a second entry to killers_.
    EXPECT_EQ(e->getLife(), -1.0f);
    EXPECT_EQ(witness->killers_.size(), 1u);
}

struct CountCase {
    int mode;
    float edge;
    int debris;
    int explosions;
};

class CountTest : public EnemyTest, public ::testing::WithParamInterface<CountCase> {};

// Debris and explosions by volume and mode; 40³ gives 8 explosions and, on "normal", 21 cubes.
TEST_P(CountTest, DestroyedBoxLeavesDebrisAndExplosionsByVolume)
{
    // The explosion counts fit one per 8000 of volume, rounded down: 40³ = 64000 gives 8, 25³ =
    // 15625 gives 1 and 19³ = 6859 gives 0. At edge 40 the mode changes only the debris (12, 21 or
    // 109), not the explosions.
    const CountCase& c = GetParam();
    start(c.mode);
    Enemy* e = enemyAt(vesk::vector4(0, 0, 0, 1), c.edge, 1);
    step();
    // The forecast counts are read while the enemy still exists, then compared below with what its
    // destruction really leaves.
    EXPECT_EQ(e->getDebrisCount(), c.debris);
    EXPECT_EQ(e->getExplosionCount(), c.explosions);
    send().sendDestroy(nullptr, e, DestroyMessage::NORMAL);
    step();
    EXPECT_EQ(countOf<Fraction>(), c.debris);
    EXPECT_EQ(spritesOf<Explode>(), static_cast<std::size_t>(c.explosions));
}

INSTANTIATE_TEST_SUITE_P(Volumes, CountTest,
                         ::testing::Values(CountCase{1, 40, 21, 8}, CountCase{0, 40, 12, 8}, CountCase{4, 40, 109, 8},
                                           CountCase{1, 25, 5, 1}, CountCase{1, 19, 2, 0}));

TEST_F(EnemyTest, NonZeroDestroyValueLeavesExplosionsButNoDebris)
{
    start();
    Enemy* e = enemyAt(vesk::vector4(0, 0, 0, 1), 40, 1);
    step();
    // The same cube destroyed with NORMAL in this mode leaves 21 pieces of debris, so the zero
    // below comes from the destroy value alone.
    send().sendDestroy(nullptr, e, DestroyMessage::QUIET);
    step();
    EXPECT_EQ(countOf<Fraction>(), 0);
    EXPECT_EQ(spritesOf<Explode>(), 8u);
}

TEST_F(EnemyTest, DebrisIsSpreadOverTheTransformedBox)
{
    start();
    // Placed well away from the origin, so debris spread over the untransformed box would lie near
    // 0 and miss both ranges below.
    Enemy* e = enemyAt(vesk::vector4(300, 100, 0, 1), 40, 1);
    step();
    send().sendDestroy(nullptr, e, DestroyMessage::NORMAL);
    step();
    for (const auto& entry : game_->getObjects())
        if (auto* f = dynamic_cast<Fraction*>(entry.second)) {
            // Within the box, give or take the cubes' first moves.
            EXPECT_NEAR(f->getPosition().x, 300, 22);
            // 22 is the half edge of 20 plus 2 for movement.
            EXPECT_NEAR(f->getPosition().y, 100, 22);
        }
}

// A box that leaves its bound is killed, not destroyed; a part of a solid is exempt.
TEST_F(EnemyTest, BoundKillsTheBodyButNotAPartOfASolid)
{
    start();
    Enemy* free = enemyAt(vesk::vector4(0, 0, 0, 1), 10, 1);
    // The corners are given maximum first, then minimum.
    free->setBound(vesk::Box(vesk::vector4(100, 100, 100, 1), vesk::vector4(-100, -100, -100, 1)));
    Enemy* holder = enemyAt(vesk::vector4(0, 200, 0, 1), 10, 100);
    ChildEnemy* part = new ChildEnemy;
    part->setBox(cube(10));
    part->setParent(holder);
    part->setPosition(vesk::vector4(0, 0, 0, 1));
    part->setBound(vesk::Box(vesk::vector4(10, 10, 10, 1), vesk::vector4(-10, -10, -10, 1)));
    step();
    free->setPosition(vesk::vector4(104, 0, 0, 1)); // the box still reaches into the bound
    step(2);
    EXPECT_FALSE(free->isKilled());
    EXPECT_FALSE(part->isKilled());
    // The near face is now at 106 - 5 = 101, past the bound's 100; at 104 it was at 99, still
    // inside.
    free->setPosition(vesk::vector4(106, 0, 0, 1));
    step(); // killed now, deleted at the end of the next step
    EXPECT_TRUE(free->isKilled());
    // Leaving the bound must not count as a destruction. Only one step is taken before these
    // checks, since the body is deleted at the end of the next one and the pointer would then
    // dangle.
    EXPECT_FALSE(free->isDestroyed());
    EXPECT_FALSE(part->isKilled());
}

TEST_F(EnemyTest, PartIsDestroyedWithItsParentAndLeavesDebris)
{
    start();
    Enemy* holder = enemyAt(vesk::vector4(0, 0, 0, 1), 10, 100);
    ChildEnemy* part = new ChildEnemy;
    part->setBox(cube(40));
    part->setParent(holder);
    step();
    send().sendDestroy(nullptr, holder, DestroyMessage::QUIET);
    int taken = 0;
    EXPECT_TRUE(destroyedWhenGone(part, 2, taken));
    // Uses up what is left of the two frames, so the debris is counted at the same moment however
    // soon the part went.
    step(2 - taken);
    // All 21 pieces are the part's own: the holder was destroyed with QUIET, yet its part still
    // breaks up as a normally destroyed 40 cube does.
    EXPECT_EQ(countOf<Fraction>(), 21);
}

class Guarded : public HaveInvincibleMode<Enemy> {};

TEST_F(EnemyTest, InvincibleModeIgnoresHitsAndFlashesOnSwitches)
{
    start();
    auto* e = new Guarded;
    e->setBox(cube(10));
    e->setLife(10);
    e->setInvincibleMode(true);
    // The flash is set by the switch itself, before any frame has run.
    EXPECT_EQ(e->getInvincibleEmission().x, 1.5f);
    step();
    send().sendDamage(ship(), e, 4, nullptr);
    step(60);
    EXPECT_EQ(e->getLife(), 10);
    // Settled toward the pale blue of the mode.
    EXPECT_NEAR(e->getInvincibleEmission().z, 0.5f, 0.05f);
    e->setInvincibleMode(false);
    EXPECT_EQ(e->getInvincibleEmission().x, 2.0f);
    EXPECT_EQ(e->getInvincibleEmission().z, 0.0f);
    send().sendDamage(ship(), e, 4, nullptr);
    step();
    // The same 4 points that were ignored in the mode now count: 10 - 4 = 6.
    EXPECT_EQ(e->getLife(), 6);
    EXPECT_NE(e->toString().find("invincible: false\n"), std::string::npos);
}

// Counts the frames of two states.
class TwoPhases : public EnemyControler<Enemy, TwoPhases> {
public:
    // The base takes the starting state as a pointer to a member of this class, which is why the
    // class passes itself as a template argument.
    TwoPhases() : EnemyControler(&TwoPhases::first) {}
    void first()
    {
        log_.push_back("first " + std::to_string(getPhaseFrame()));
        // The switch takes effect on the next frame, where the new state starts counting from 0
        // again; second is not run in the frame that calls setPhase.
        if (getPhaseFrame() == 2)
            setPhase(&TwoPhases::second);
    }
    void second() { log_.push_back("second " + std::to_string(getPhaseFrame())); }
    std::vector<std::string> log_;
};

TEST_F(EnemyTest, ControllerRunsItsStatesFrameByFrame)
{
    start();
    Enemy* e = enemyAt(vesk::vector4(0, 0, 0, 1), 10, 1);
    vesk::Ref<TwoPhases> c(new TwoPhases);
    e->setControler(c.get());
    step(5);
    EXPECT_EQ(c->log_, (std::vector<std::string>{"first 0", "first 1", "first 2", "second 0", "second 1"}));
}

TEST_F(EnemyTest, ControllerOfAnotherClassIsRefused)
{
    start();
    auto* child = new ChildEnemy;
    // TwoPhases is written for Enemy, and binding it to a ChildEnemy must throw.
    vesk::Ref<TwoPhases> c(new TwoPhases);
    try {
        child->setControler(c.get());
        FAIL() << "bound to the wrong class";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "TControler::setObject()");
    }
    // A refused controller must not stay attached to the object.
    EXPECT_EQ(child->getControler(), nullptr);
}

TEST_F(EnemyTest, NearestPlayerKeepsTheLowerSlotOnTies)
{
    start(1, 2);
    ship(0)->place(vesk::vector4(-50, 0, 0, 1));
    ship(1)->place(vesk::vector4(50, 0, 0, 1));
    // (0, 10) is equally far from both ships, so the lower slot wins; at x = 1 below the distances
    // are 51 and 49, and slot 1 does.
    EXPECT_EQ(nearestPlayer(vesk::vector4(0, 10, 0, 1)), ship(0));
    EXPECT_EQ(nearestPlayer(vesk::vector4(1, 0, 0, 1)), ship(1));
    send().sendKill(nullptr, ship(1));
    step();
    ship(0)->place(vesk::vector4(-50, 0, 0, 1));
    // The point is 10 from where slot 1 stood and 90 from slot 0, so a killed ship is no longer
    // considered.
    EXPECT_EQ(nearestPlayer(vesk::vector4(40, 0, 0, 1)), ship(0));
    allPlayersInvincible(90);
    EXPECT_EQ(ship(0)->invincible_, 90);
}

TEST_F(EnemyTest, NearestPlayerPositionFallsBackToSlotZero)
{
    start();
    step();
    const vesk::vector4 last = ship()->getPosition();
    send().sendKill(nullptr, ship());
    step();
    // With no ship left the pointer lookup gives null, which callers must handle, while the
    // position lookup still answers with the last place of slot 0.
    EXPECT_EQ(nearestPlayer(vesk::vector4(0, 0, 0, 1)), nullptr);
    EXPECT_EQ(nearestPlayerPosition(vesk::vector4(0, 0, 0, 1)), last);
}

TEST_F(EnemyTest, DestroyAllEnemiesLeavesNoDebris)
{
    start();
    enemyAt(vesk::vector4(0, 0, 0, 1), 40, 1);
    enemyAt(vesk::vector4(100, 0, 0, 1), 40, 1);
    step();
    destroyAllEnemies();
    step();
    EXPECT_EQ(countOf<Enemy>(), 0);
    EXPECT_EQ(countOf<Fraction>(), 0);
    // Two cubes of edge 40 leave 8 explosions each.
    EXPECT_EQ(spritesOf<Explode>(), 16u);
}

TEST_F(EnemyTest, ContactDamageOnlyFromTerrainAndOtherEnemies)
{
    start();
    Enemy* e = enemyAt(vesk::vector4(0, 0, 0, 1), 10, 10);
    Enemy* other = bystander();
    auto* piece = new Fraction;
    step();
    contactDamage(e, other, 1);
    contactDamage(e, piece, 1);
    contactDamage(e, ship(), 1);
    contactDamage(e, nullptr, 1);
    step();
    // Of the four contacts only the one with the other enemy costs its 1 point; debris, a ship and
    // null are ignored.
    EXPECT_EQ(e->getLife(), 9);
}

TEST(Easing, RisesFromZeroToOne)
{
    EXPECT_EQ(easeIn(0), 0.0f);
    EXPECT_FLOAT_EQ(easeIn(0.5f), 0.5f);
    EXPECT_EQ(easeIn(1), 1.0f);
    EXPECT_EQ(easeOut(0), 1.0f);
    // A straight line would pass the checks above; this one demands a slow start.
    EXPECT_LT(easeIn(0.25f), 0.25f);
}

} // namespace trenzel::test
