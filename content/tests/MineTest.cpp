// The mine family: homing, exploding on contact (but not on debris), what each kind leaves, the
// burst's burning and fade and the gravity well's pull.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/BasicEnemy.h"
#include "content/Fraction.h"
#include "content/Gravity.h"
#include "content/Impact.h"
#include "content/Mine.h"
#include "content/MineBurst.h"
#include "content/SpriteEffects.h"
#include "content/tests/ContentFixture.h"
#include "world/Box.h"
#include "world/HaveBoxCollision.h"
#include "world/HavePosition.h"

namespace trenzel::test {

namespace {

// A block of terrain, only ever touched here.
class Wall : public HaveBoxCollision<Box<HavePosition<IGround>>> {
public:
    explicit Wall(const vesk::vector4& p)
    {
        setBox(vesk::Box(vesk::vector4(10, 10, 10, 0)));
        setPosition(p);
        getGame().registerObject(this);
    }
};

Enemy* blockAt(const vesk::vector4& p, float life = 100)
{
    Enemy* e = new Enemy;
    e->setBox(vesk::Box(vesk::vector4(10, 10, 10, 0)));
    e->setPosition(p);
    e->setLife(life);
    return e;
}

Fraction* debrisAt(const vesk::vector4& p)
{
    auto* f = new Fraction;
    f->setPosition(p);
    return f;
}

template <class T>
T* firstOf(Game& game)
{
    for (const auto& e : game.getObjects())
        if (T* t = dynamic_cast<T*>(e.second); t && !t->isKilled())
            return t;
    return nullptr;
}

// Well inside the camera's view, where debris is not killed for being off screen.
const vesk::vector4 field(0, 150, 0, 1);

// Whether the object is still in the game and not killed. By id: a killed object is deleted a
// step later, and its pointer must not be read then.
bool alive(Game& game, unsigned id)
{
    GameObject* o = game.findObject(id);
    return o && !o->isKilled();
}

} // namespace

class MineTest : public ContentTest {};

struct HomingCase {
    const char* name;
    vesk::vector4 ship;
};

class MineHomingTest : public MineTest, public ::testing::WithParamInterface<HomingCase> {};

// From rest a mine gains 0.025 a frame straight at the ship, so after n frames it moves at
// 0.025 n along the line to it.
TEST_P(MineHomingTest, AcceleratesStraightAtTheNearestShip)
{
    start(1, 2);
    // The other ship stays far below, so the nearer one is the target.
    ship(0)->place(field + GetParam().ship);
    auto* mine = new Mine;
    mine->setPosition(field);
    const vesk::vector4 toward = vesk::normalise(vesk::vector4(GetParam().ship.x, GetParam().ship.y, 0, 0));
    step();
    EXPECT_NEAR(mine->getVelocity().x, toward.x * 0.025f, 1e-5f);
    EXPECT_NEAR(mine->getVelocity().y, toward.y * 0.025f, 1e-5f);
    step(59);
    EXPECT_NEAR(mine->getVelocity().x, toward.x * 1.5f, 1e-3f);
    EXPECT_NEAR(mine->getVelocity().y, toward.y * 1.5f, 1e-3f);
    EXPECT_FALSE(mine->isDestroyed());
}

INSTANTIATE_TEST_SUITE_P(Directions, MineHomingTest,
                         ::testing::Values(HomingCase{"right", vesk::vector4(300, 0, 0, 0)},
                                           HomingCase{"below", vesk::vector4(0, -300, 0, 0)},
                                           HomingCase{"upperLeft", vesk::vector4(-200, 200, 0, 0)}),
                         [](const auto& info) { return std::string(info.param.name); });

// Dropped fast, a mine slows to its cruise speed and is drawn into the ships' plane.
TEST_F(MineTest, FastMineSlowsToCruiseAndSinksIntoThePlane)
{
    start();
    auto* mine = new MiniMine;
    mine->setPosition(vesk::vector4(0, 500, 40, 1));
    mine->setVelocity(vesk::vector4(4, 0, 0, 0));
    step();
    EXPECT_NEAR(mine->getRelativePosition().z, 40 * 0.95f, 1e-3f);
    step(99);
    const float speed = vesk::length(mine->getVelocity());
    EXPECT_LE(speed, MineBase::cruiseSpeed + 1e-4f);
    EXPECT_GE(speed, MineBase::cruiseSpeed - 0.05f);
    EXPECT_LT(std::abs(mine->getRelativePosition().z), 1.0f);
}

struct ContactCase {
    const char* name;
    std::function<GameObject*(Game&, ChargeShip*, const vesk::vector4&)> make;
    bool explodes;
};

class MineContactTest : public MineTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(MineContactTest, ExplodesOnEverySolidButDebris)
{
    const ContactCase& c = GetParam();
    Game& game = start();
    auto* mine = new Mine;
    mine->setPosition(field);
    const unsigned otherId = c.make(game, ship(), field + vesk::vector4(18, 0, 0, 0))->getId();
    int taken = 0;
    const bool destroyed = destroyedWhenGone(mine, 6, taken);
    EXPECT_EQ(destroyed, c.explodes);
    if (c.explodes)
        EXPECT_EQ(countOf<SmallImpact>(), 1);
    else
        EXPECT_TRUE(alive(game, otherId));
}

INSTANTIATE_TEST_SUITE_P(
    Others, MineContactTest,
    ::testing::Values(
        ContactCase{"ship",
                    [](Game&, ChargeShip* s, const vesk::vector4& p) -> GameObject* {
                        s->place(p);
                        return s;
                    },
                    true},
        ContactCase{"enemy", [](Game&, ChargeShip*, const vesk::vector4& p) -> GameObject* { return blockAt(p); }, true},
        ContactCase{"ground", [](Game&, ChargeShip*, const vesk::vector4& p) -> GameObject* { return new Wall(p); },
                    true},
        ContactCase{"debris", [](Game&, ChargeShip*, const vesk::vector4& p) -> GameObject* { return debrisAt(p); },
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

struct LeaveCase {
    const char* name;
    std::function<MineBase*()> make;
    float life;
    int impacts;
    int rings;
    float wellRadius;  // 0: no well
    float burstRadius; // 0: no burst
    int burstFrames;
    bool pushes;
};

class MineLeaveTest : public MineTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(MineLeaveTest, EachKindLeavesItsOwnMark)
{
    const LeaveCase& c = GetParam();
    Game& game = start();
    // Slow debris beside it shows a push outward (and is too far for the burst to reach).
    Fraction* witness = debrisAt(field + vesk::vector4(0, 100, 0, 0));
    const unsigned witnessId = witness->getId();
    MineBase* mine = c.make();
    mine->setPosition(field);
    step();
    EXPECT_EQ(mine->getLife(), c.life);
    getMessageServer()->sendDestroy(nullptr, mine, DestroyMessage::NORMAL);
    step(2);
    ASSERT_TRUE(alive(game, witnessId));
    EXPECT_EQ(countOf<ImpactBase>(), c.impacts);
    EXPECT_EQ(spritesOf<RedRing>(), static_cast<std::size_t>(c.rings));
    Gravity* well = firstOf<Gravity>(game);
    EXPECT_EQ(well ? well->getRadius() : 0.0f, c.wellRadius);
    MineBurst* burst = firstOf<MineBurst>(game);
    EXPECT_EQ(burst ? burst->getRadius() : 0.0f, c.burstRadius);
    EXPECT_EQ(burst ? burst->getDuration() : 0, c.burstFrames);
    EXPECT_EQ(witness->getVelocity().y > 0.1f, c.pushes) << witness->getVelocity().y;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MineLeaveTest,
    ::testing::Values(LeaveCase{"mine", [] { return static_cast<MineBase*>(new Mine); }, 15, 1, 1, 0, 0, 0, true},
                      LeaveCase{"mini", [] { return static_cast<MineBase*>(new MiniMine); }, 5, 0, 0, 0, 0, 0, true},
                      LeaveCase{"gravity", [] { return static_cast<MineBase*>(new GravityMine); }, 15, 0, 0, 300, 0,
                                0, false},
                      LeaveCase{"burst", [] { return static_cast<MineBase*>(new BurstMine); }, 15, 0, 0, 0, 35, 60,
                                false},
                      LeaveCase{"miniBurst", [] { return static_cast<MineBase*>(new MiniBurstMine); }, 5, 0, 1, 0, 25,
                                30, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Cleared away quietly (a boss scene starting) a mine leaves nothing that burns or pulls.
TEST_F(MineTest, QuietDestroyLeavesNothingBehind)
{
    Game& game = start();
    auto* mine = new BurstMine;
    mine->setPosition(field);
    step();
    getMessageServer()->sendDestroy(nullptr, mine, DestroyMessage::QUIET);
    EXPECT_TRUE(destroyedWithin(2, {mine})[0]);
    EXPECT_EQ(firstOf<MineBurst>(game), nullptr);
}

// 0.5 a frame for its 60 frames to what touches it, nothing to what does not or to debris;
// then it fades over five frames and goes.
TEST_F(MineTest, BurstBurnsWhatTouchesItThenFadesAndGoes)
{
    Game& game = start();
    Enemy* touching = blockAt(field + vesk::vector4(40, 0, 0, 0));
    Enemy* clear = blockAt(field + vesk::vector4(-50, 0, 0, 0));
    const unsigned debrisId = debrisAt(field + vesk::vector4(0, 10, 0, 0))->getId();
    auto* burst = new MineBurst(field, 35, 60);
    step(60);
    EXPECT_EQ(burst->getAlpha(), 1.0f);
    step(4);
    EXPECT_FALSE(burst->isKilled());
    EXPECT_NEAR(burst->getAlpha(), 0.2f, 1e-6f);
    step();
    EXPECT_TRUE(burst->isKilled());
    step(3);
    EXPECT_TRUE(alive(game, debrisId));
    EXPECT_EQ(touching->getLife(), 100 - 60 * MineBurst::damagePerFrame);
    EXPECT_EQ(clear->getLife(), 100);
}

// Everything within the radius is pulled by 0.035 a frame toward the centre, nothing beyond it;
// the well lasts 360 frames.
TEST_F(MineTest, GravityWellPullsInsideItsRadiusForItsLifetime)
{
    Game& game = start();
    Fraction* inside = debrisAt(field + vesk::vector4(0, 150, 0, 0));
    // Inside the square about the well, outside its circle.
    Fraction* outside = debrisAt(field + vesk::vector4(180, -180, 0, 0));
    const unsigned insideId = inside->getId();
    const unsigned outsideId = outside->getId();
    auto* well = new Gravity(field, 200);
    step(3);
    ASSERT_TRUE(alive(game, insideId));
    ASSERT_TRUE(alive(game, outsideId));
    const float before = inside->getVelocity().y;
    step();
    EXPECT_NEAR(inside->getVelocity().y - before, -Gravity::strength, 1e-6f);
    EXPECT_EQ(outside->getVelocity().y, 0.0f);
    step(Gravity::lifetime - 4);
    EXPECT_FALSE(well->isKilled());
    step();
    EXPECT_TRUE(well->isKilled());
}

} // namespace trenzel::test
