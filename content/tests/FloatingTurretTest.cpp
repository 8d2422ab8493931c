// The floating turret: the falling turret's drop, settle and exit and its shots (held back while
// it is out of the field), the waiting turret's glide to its slot and its rhythm by mode, the aim
// that holds still while the head glows, a lost barrel, and the platform breaking the turret
// into debris with the charge going to the ship that broke it.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "content/FloatingTurret.h"
#include "content/Fraction.h"
#include "content/tests/ContentFixture.h"
#include "player/Blaster.h"

namespace trenzel::test {

namespace {

class FloatingTurretTest : public ContentTest {
protected:
    FloatingTurret* make(const vesk::vector4& at)
    {
        auto* t = new FloatingTurret;
        t->setPosition(at);
        return t;
    }
    // Whether a Blaster not seen before is in the game; notes the new ones.
    bool newShot()
    {
        bool found = false;
        for (Blaster* b : allOf<Blaster>())
            if (seen_.insert(b->getId()).second)
                found = true;
        return found;
    }
    // The steps (from 1) on which a new Blaster appeared, over n steps.
    std::vector<int> shotSteps(int n)
    {
        newShot();
        std::vector<int> steps;
        for (int f = 1; f <= n; ++f) {
            step();
            if (newShot())
                steps.push_back(f);
        }
        return steps;
    }
    // Steps n times and answers whether every object of the ids was destroyed before it left.
    // (Each is read in the step it left, before the game deletes it.)
    bool allDestroyedWhenGone(std::vector<GameObject*> objects, int n)
    {
        std::vector<unsigned> ids;
        for (GameObject* o : objects)
            ids.push_back(o->getId());
        std::size_t destroyed = 0;
        for (int i = 0; i < n; ++i) {
            step();
            for (std::size_t k = 0; k < objects.size(); ++k)
                if (objects[k] && !game_->findObject(ids[k])) {
                    destroyed += objects[k]->isDestroyed() ? 1 : 0;
                    objects[k] = nullptr;
                }
        }
        return destroyed == objects.size();
    }

    std::set<unsigned> seen_;
};

TEST_F(FloatingTurretTest, TheFallSpeedsUpToItsLimitThenSettlesBelowItsStopHeightHoversAndSinksAway)
{
    start(1);
    auto* t = make(vesk::vector4(100, 330, 0, 1));
    auto* fall = new FloatingTurret_Fall(40.0f);
    t->setControler(fall);
    float y = t->getRelativePosition().y;
    int frames = 0;
    while (fall->getStage() == 0 && frames < 400) {
        step();
        ++frames;
        const float drop = y - t->getRelativePosition().y;
        y = t->getRelativePosition().y;
        EXPECT_NEAR(drop, std::min(FloatingTurret_Fall::gravity * static_cast<float>(frames),
                                   FloatingTurret_Fall::maxFall), 0.001f)
            << frames;
    }
    ASSERT_EQ(fall->getStage(), 1);
    EXPECT_LE(y, 40.0f);
    EXPECT_GT(y, 40.0f - FloatingTurret_Fall::maxFall);
    // 3.5 dying away by 0.92 a frame: it settles some 40 further down and hovers there.
    step(150);
    const float settled = t->getRelativePosition().y;
    EXPECT_LT(settled, 12.0f);
    EXPECT_GT(settled, -10.0f);
    EXPECT_LT(fall->getSpeed(), 0.01f);
    float low = settled;
    float high = settled;
    for (int i = 0; i < 150; ++i) {
        step();
        low = std::min(low, t->getRelativePosition().y);
        high = std::max(high, t->getRelativePosition().y);
    }
    EXPECT_LT(high - low, 12.0f);
    EXPECT_EQ(fall->getStage(), 1);
    // After settleFrames it sinks out of the field and leaves the game at its bound.
    step(FloatingTurret_Fall::settleFrames - 300 + 1);
    EXPECT_EQ(fall->getStage(), 2);
    const unsigned id = t->getId();
    int n = 0;
    while (game_->findObject(id) && n < 600) {
        step();
        ++n;
    }
    EXPECT_FALSE(game_->findObject(id));
    EXPECT_GT(n, 100);
}

struct FallShots {
    const char* name;
    float startY;
    bool waitsForTheField;
};

class FallShotTimes : public FloatingTurretTest, public testing::WithParamInterface<FallShots> {};

TEST_P(FallShotTimes, ItFiresAsItFallsButTakesAimOnlyOnceInsideTheField)
{
    start(1);
    auto* t = make(vesk::vector4(-50, GetParam().startY, 0, 1));
    t->setControler(new FloatingTurret_Fall(-100.0f));
    int entered = 0;
    std::vector<int> shots;
    for (int f = 1; f <= 300; ++f) {
        step();
        if (!entered && std::fabs(t->getPosition().y) < FloatingTurret::fieldHalfHeight)
            entered = f;
        if (newShot())
            shots.push_back(f);
    }
    ASSERT_GE(shots.size(), 2u);
    if (GetParam().waitsForTheField) {
        ASSERT_GT(entered, FloatingTurret_Fall::firstShot - FloatingTurret::aimFrames);
        EXPECT_EQ(shots[0], entered + FloatingTurret::aimFrames);
    } else {
        EXPECT_EQ(entered, 1);
        EXPECT_EQ(shots[0], FloatingTurret_Fall::firstShot);
    }
    EXPECT_EQ(shots[1] - shots[0], FloatingTurret_Fall::period[1]);
}

INSTANTIATE_TEST_SUITE_P(Table, FallShotTimes,
                         testing::Values(FallShots{"inTheField", 200.0f, false},
                                         FallShots{"fromAboveIt", 330.0f, true}),
                         [](const testing::TestParamInfo<FallShots>& i) { return std::string(i.param.name); });

class WaitRhythm : public FloatingTurretTest, public testing::WithParamInterface<int> {};

TEST_P(WaitRhythm, ItGlidesToItsSlotUnarmedThenHoldsItAndFiresOnItsModesPeriod)
{
    const int mode = GetParam();
    start(mode);
    auto* t = make(vesk::vector4(-85, 330, 0, 1));
    const vesk::vector4 slot(-85, 60, 0, 1);
    auto* wait = new FloatingTurret_Wait(slot);
    t->setControler(wait);
    step(FloatingTurret_Wait::glideFrames - 1);
    EXPECT_FALSE(wait->isHolding());
    EXPECT_FALSE(t->isArmed());
    EXPECT_GT(t->getRelativePosition().y, slot.y + 0.001f);
    step();
    EXPECT_TRUE(wait->isHolding());
    EXPECT_NEAR(t->getRelativePosition().y, slot.y, 0.01f);
    EXPECT_EQ(countOf<Blaster>(), 0);
    const std::vector<int> shots = shotSteps(1000);
    ASSERT_GE(shots.size(), 3u);
    EXPECT_EQ(shots[0], FloatingTurret::aimFrames + 20);
    for (std::size_t i = 1; i < shots.size(); ++i)
        EXPECT_EQ(shots[i] - shots[i - 1], FloatingTurret_Wait::period[mode]) << i;
    EXPECT_NEAR(t->getRelativePosition().x, slot.x, 0.001f);
    EXPECT_LE(std::fabs(t->getRelativePosition().y - slot.y), FloatingTurret_Wait::bob + 0.001f);
}

INSTANTIATE_TEST_SUITE_P(Modes, WaitRhythm, testing::Values(0, 1, 2, 3, 4));

TEST_F(FloatingTurretTest, TheAimHoldsStillWhileTheHeadGlowsSoTheShotFollowsTheLineItShowed)
{
    start(1);
    ship()->place(vesk::vector4(-200, -150, 0, 1));
    auto* t = make(vesk::vector4(0, 100, 0, 1));
    t->arm(FloatingTurret::aimFrames + 10, 200);
    step(9);
    EXPECT_FALSE(t->isAiming());
    step();
    EXPECT_TRUE(t->isAiming());
    const vesk::vector4 shown = t->getAim();
    EXPECT_LT(shown.x, 0.0f);
    EXPECT_LT(shown.y, 0.0f);
    // The ship darts across; the head keeps its line and warms up.
    ship()->place(vesk::vector4(250, -150, 0, 1));
    float glow = t->getAimGlow();
    for (int i = 0; i < FloatingTurret::aimFrames - 1; ++i) {
        step();
        EXPECT_GE(t->getAimGlow(), glow);
        glow = t->getAimGlow();
    }
    EXPECT_EQ(countOf<Blaster>(), 0);
    step();
    const std::vector<Blaster*> shots = allOf<Blaster>();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NEAR(shots[0]->getDirection().x, shown.x, 1e-5f);
    EXPECT_NEAR(shots[0]->getDirection().y, shown.y, 1e-5f);
    // Then it turns to where the ship is now.
    step();
    EXPECT_GT(t->getAim().x, 0.0f);
}

TEST_F(FloatingTurretTest, WithoutItsBarrelTheHeadStillAimsButNeverFires)
{
    start(1);
    auto* t = make(vesk::vector4(0, 100, 0, 1));
    t->arm(10, FloatingTurret::aimFrames + 5);
    send().sendDestroy(ship(), t->getHead(1), DestroyMessage::NORMAL);
    const std::vector<int> shots = shotSteps(300);
    EXPECT_TRUE(shots.empty());
    EXPECT_EQ(t->getHead(1), nullptr);
    ASSERT_NE(t->getHead(0), nullptr);
    EXPECT_FALSE(t->isKilled());
}

TEST_F(FloatingTurretTest, BreakingThePlatformBreaksTheWholeTurretIntoDebrisAndPaysTheShip)
{
    start(1);
    auto* t = make(vesk::vector4(0, 100, 0, 1));
    const std::vector<GameObject*> heads = {t->getHead(0), t->getHead(1)};
    int expected = 0;
    for (BasicEnemy* part : {static_cast<BasicEnemy*>(t->getPlatform()), static_cast<BasicEnemy*>(t->getHead(0)),
                             static_cast<BasicEnemy*>(t->getHead(1))})
        expected += part->getDebrisCount();
    step();
    EXPECT_EQ(countOf<Fraction>(), 0);
    send().sendDamage(ship(), t->getPlatform(), 1000.0f, nullptr);
    const unsigned id = t->getId();
    EXPECT_TRUE(allDestroyedWhenGone(heads, 10));
    EXPECT_FALSE(game_->findObject(id));
    EXPECT_EQ(countOf<Fraction>(), expected);
    EXPECT_GT(expected, 5);
    EXPECT_FLOAT_EQ(ship()->charge_, FloatingTurret::platformAward);
}

TEST_F(FloatingTurretTest, ADisarmedTurretOnlyTurnsItsHead)
{
    start(1);
    ship()->place(vesk::vector4(300, 100, 0, 1));
    auto* t = make(vesk::vector4(0, 100, 0, 1));
    EXPECT_FALSE(t->isArmed());
    const std::vector<int> shots = shotSteps(400);
    EXPECT_TRUE(shots.empty());
    EXPECT_NEAR(t->getAim().x, 1.0f, 0.01f);
}

} // namespace

} // namespace trenzel::test
