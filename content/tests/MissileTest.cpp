// Missiles: the eased launch swing landing exactly on its offset, the burn up to cruise speed,
// the flame's flicker, leaving the game far off screen, exploding on contact, and what each kind
// leaves behind.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "content/Fraction.h"
#include "content/Gravity.h"
#include "content/MineBurst.h"
#include "content/Missile.h"
#include "content/SpriteEffects.h"
#include "content/tests/ContentFixture.h"
#include "world/Box.h"
#include "world/HaveBoxCollision.h"
#include "world/HavePosition.h"

namespace trenzel::test {

namespace {

class Wall : public HaveBoxCollision<Box<HavePosition<IGround>>> {
public:
    explicit Wall(const vesk::vector4& p)
    {
        setBox(vesk::Box(vesk::vector4(10, 10, 10, 0)));
        setPosition(p);
        getGame().registerObject(this);
    }
};

template <class T>
T* firstOf(Game& game)
{
    for (const auto& e : game.getObjects())
        if (T* t = dynamic_cast<T*>(e.second); t && !t->isKilled())
            return t;
    return nullptr;
}

bool alive(Game& game, unsigned id)
{
    GameObject* o = game.findObject(id);
    return o && !o->isKilled();
}

const vesk::vector4 field(0, 150, 0, 1);

void expectNear(const vesk::vector4& a, const vesk::vector4& b, float tolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

} // namespace

class MissileTest : public ContentTest {};

struct LaunchCase {
    const char* name;
    vesk::vector4 direction;
    vesk::vector4 offset; // zero: the default
    int frames;           // 0: the default
    bool followScroll;
    // The swing in the world frame.
    vesk::vector4 swing;
};

class MissileLaunchTest : public MissileTest, public ::testing::WithParamInterface<LaunchCase> {};

// The swing is eased, so it lands exactly on its offset on the launch's last frame; meanwhile
// the missile creeps at 0.04 along its direction (and moves with the scroll if told to).
TEST_P(MissileLaunchTest, TheSwingLandsExactlyOnTheOffsetAtTheLaunchsEnd)
{
    const LaunchCase& c = GetParam();
    start();
    auto* m = new Missile;
    m->setPosition(field);
    m->setDirection(c.direction);
    if (c.offset.x != 0 || c.offset.y != 0)
        m->setLaunchOffset(c.offset);
    if (c.frames)
        m->setLaunchFrames(c.frames);
    m->setFollowScroll(c.followScroll);
    const int n = m->getLaunchFrames();
    const vesk::vector4 d = m->getDirection();
    vesk::vector4 drift = d * Missile::launchSpeed;
    if (c.followScroll)
        drift = drift + getScrollVelocity();
    step(n - 1);
    // Short of the offset until the last frame.
    const vesk::vector4 before = m->getRelativePosition() - field - drift * static_cast<float>(n - 1);
    EXPECT_GT(vesk::length(c.swing - before), 1e-3f);
    step();
    expectNear(m->getLaunchSwing(), c.swing, 1e-3f);
    expectNear(m->getRelativePosition(), field + c.swing + drift * static_cast<float>(n), 1e-3f);
    expectNear(m->getVelocity(), d * Missile::launchSpeed, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Swings, MissileLaunchTest,
    ::testing::Values(
        // 30 ahead by default, over 30 frames.
        LaunchCase{"defaultRight", vesk::vector4(1, 0, 0, 0), vesk::vector4(), 0, false, vesk::vector4(30, 0.03f, 0, 0)},
        LaunchCase{"defaultDown", vesk::vector4(0, -1, 0, 0), vesk::vector4(), 0, false, vesk::vector4(0, -30, 0, 0)},
        // Turned with the missile: 50 back and out to the left of a missile heading left.
        LaunchCase{"armLeft", vesk::vector4(-1, 0, 0, 0), vesk::vector4(-35.355339f, 35.355339f, 0, 0), 40, false,
                   vesk::vector4(35.31997f, -35.39068f, 0, 0)},
        LaunchCase{"scrolled", vesk::vector4(0, 1, 0, 0), vesk::vector4(), 12, true, vesk::vector4(0, 30, 0, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissileTest, OnceLaunchedItBurnsUpToCruiseSpeedAlongItsDirection)
{
    start();
    auto* m = new Missile;
    m->setPosition(field);
    m->setDirection(vesk::vector4(0, -1, 0, 0));
    step(Missile::defaultLaunchFrames + 1);
    EXPECT_NEAR(m->getVelocity().y, -(Missile::launchSpeed + Missile::thrust), 1e-5f);
    step(100);
    EXPECT_NEAR(m->getVelocity().y, -Missile::cruiseSpeed, 1e-4f);
    EXPECT_NEAR(m->getVelocity().x, 0, 1e-4f);
}

TEST_F(MissileTest, ItsFlameFlickersWithItsFrames)
{
    start();
    auto* m = new Missile;
    m->setPosition(field);
    for (int frame = 1; frame <= 9; ++frame) {
        step();
        ASSERT_EQ(m->getFrame(), frame);
        const float expected = 30.0f + 8.0f * static_cast<float>(std::sin(frame * 73.0 * 3.14159265358979 / 180.0));
        EXPECT_NEAR(m->getBurners().front().size, expected, 1e-4f) << frame;
    }
    // The trail keeps a tail point every fourth frame, smaller than the flame.
    ASSERT_EQ(m->getBurners().size(), 3u);
    EXPECT_LT(m->getBurners()[1].size, m->getBurners()[0].size);
}

// The camera sees about ±385 at z = 0; 300 pixels beyond the edge are another ±360.
TEST_F(MissileTest, FarOffScreenAfterItsLaunchItIsGoneQuietly)
{
    Game& game = start();
    auto* far = new Missile;
    far->setPosition(vesk::vector4(900, 0, 0, 1));
    far->setLaunchFrames(10);
    auto* near = new Missile;
    near->setPosition(vesk::vector4(650, 0, 0, 1));
    near->setLaunchFrames(10);
    const unsigned farId = far->getId();
    const unsigned nearId = near->getId();
    step(10);
    // Still launching: a launcher off screen may send it in.
    EXPECT_TRUE(alive(game, farId));
    step();
    EXPECT_FALSE(alive(game, farId));
    EXPECT_FALSE(far->isDestroyed());
    EXPECT_TRUE(alive(game, nearId));
}

TEST_F(MissileTest, ExplodesOnGroundButNotOnDebris)
{
    Game& game = start();
    auto* onWall = new Missile;
    onWall->setPosition(field);
    new Wall(field + vesk::vector4(40, 0, 0, 0));
    auto* onDebris = new Missile;
    onDebris->setPosition(field + vesk::vector4(0, 200, 0, 0));
    auto* f = new Fraction;
    f->setPosition(field + vesk::vector4(40, 200, 0, 0));
    const unsigned debrisMissile = onDebris->getId();
    int taken = 0;
    EXPECT_TRUE(destroyedWhenGone(onWall, 40, taken));
    EXPECT_TRUE(alive(game, debrisMissile));
}

struct LeaveCase {
    const char* name;
    std::function<Missile*()> make;
    int rings;
    float wellRadius;  // 0: no well
    float burstRadius; // 0: no burst
    bool pushes;
};

class MissileLeaveTest : public MissileTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(MissileLeaveTest, EachKindLeavesItsOwnMark)
{
    const LeaveCase& c = GetParam();
    Game& game = start();
    // Slow debris beside it shows a push outward (too far for the burst to reach).
    auto* witness = new Fraction;
    witness->setPosition(field + vesk::vector4(0, 100, 0, 0));
    const unsigned witnessId = witness->getId();
    Missile* m = c.make();
    m->setPosition(field);
    step();
    EXPECT_EQ(m->getLife(), 3);
    const vesk::vector4 at = m->getPosition();
    getMessageServer()->sendDestroy(nullptr, m, DestroyMessage::NORMAL);
    step(2);
    ASSERT_TRUE(alive(game, witnessId));
    EXPECT_EQ(spritesOf<RedRing>(), static_cast<std::size_t>(c.rings));
    Gravity* well = firstOf<Gravity>(game);
    EXPECT_EQ(well ? well->getRadius() : 0.0f, c.wellRadius);
    MineBurst* burst = firstOf<MineBurst>(game);
    EXPECT_EQ(burst ? burst->getRadius() : 0.0f, c.burstRadius);
    if (burst)
        expectNear(burst->getPosition(), at, 1e-3f);
    EXPECT_EQ(witness->getVelocity().y > 0.1f, c.pushes) << witness->getVelocity().y;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MissileLeaveTest,
    ::testing::Values(LeaveCase{"plain", [] { return new Missile; }, 0, 0, 0, false},
                      LeaveCase{"burst", [] { return static_cast<Missile*>(new BurstMissile); }, 1, 0, 50, true},
                      LeaveCase{"gravity", [] { return static_cast<Missile*>(new GravityMissile); }, 0, 200, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissileTest, QuietDestroyLeavesNothingBehind)
{
    Game& game = start();
    auto* m = new BurstMissile;
    m->setPosition(field);
    auto* g = new GravityMissile;
    g->setPosition(field + vesk::vector4(0, 100, 0, 0));
    step();
    getMessageServer()->sendDestroy(nullptr, m, DestroyMessage::QUIET);
    getMessageServer()->sendDestroy(nullptr, g, DestroyMessage::QUIET);
    step(2);
    EXPECT_EQ(firstOf<MineBurst>(game), nullptr);
    EXPECT_EQ(firstOf<Gravity>(game), nullptr);
}

} // namespace trenzel::test
