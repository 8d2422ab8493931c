// The effects: the shared strongest impact, lifetimes of the sprites, shock waves, the damage
// flash, shine, and the timelines of the screen texts.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/DamageFlash.h"
#include "content/Effects.h"
#include "content/Fraction.h"
#include "content/Impact.h"
#include "content/ScreenText.h"
#include "content/Shine.h"
#include "content/StageHooks.h"
#include "content/tests/ContentFixture.h"

namespace trenzel::test {

// Runs a real game step by step and checks effects at exact frames: impacts competing for one
// shared strength, sprites that live in batches, objects that go with their owner, and texts typed
// over time. A test starts a game, makes an effect through its factory function, steps, and reads
// the returned pointer. Creation order matters among impacts, because the strongest value and its
// id are static. A killed object may be read only in the step that killed it, since the game
// deletes it in the next.
class EffectsTest : public ContentTest {
protected:
    // Steps until nothing is left in the counted list; the number of steps it took.
    int stepsUntilEmpty(const std::function<std::size_t()>& count, int limit = 1000)
    {
        int n = 0;
        // The limit keeps a sprite that never goes from hanging the run; the limit itself is then
        // returned, which matches no expected lifetime.
        while (count() > 0 && n < limit) {
            step();
            ++n;
        }
        return n;
    }
};

TEST_F(EffectsTest, SecondOfTwoSimultaneousBigImpactsHasNoStrength)
{
    start();
    ImpactBase* first = bigImpact(vesk::vector4(0, 0, 0, 1));
    ImpactBase* second = bigImpact(vesk::vector4(10, 0, 0, 1));
    EXPECT_EQ(first->getStrength(), 1.0f);
    EXPECT_EQ(second->getStrength(), 0.0f);
    EXPECT_EQ(ImpactBase::getStrongestId(), first->getId());
    // The strongest fades with its impact, and a new one gets the strength that is free.
    step(90);
    EXPECT_FLOAT_EQ(ImpactBase::getStrongest(), 0.5f);
    ImpactBase* third = mediumImpact(vesk::vector4(0, 0, 0, 1));
    EXPECT_FLOAT_EQ(third->getStrength(), 0.75f);
    step(1);
    // The third starts at 0.75 against the 0.5 the first has left, so it is now the holder of the
    // shared value.
    EXPECT_EQ(ImpactBase::getStrongestId(), third->getId());
}

TEST_F(EffectsTest, ImpactLivesItsDurationAndGivesBackTheStrength)
{
    start();
    ImpactBase* impact = smallImpact(vesk::vector4(0, 0, 0, 1));
    EXPECT_FLOAT_EQ(impact->getStrength(), 0.9f);
    EXPECT_EQ(spritesOf<RedRing>(), 1u);
    step(59);
    EXPECT_FALSE(impact->isKilled());
    // The light fades evenly over the 60 steps: after 59, one sixtieth of 0.9 is left, which is
    // 0.015.
    EXPECT_NEAR(impact->getLightDiffuse().x, 0.9f / 60, 1e-6);
    step(1);
    EXPECT_TRUE(impact->isDestroyed());
    // The value and the id must both be given back, or later impacts would be weakened by one that
    // no longer exists.
    EXPECT_EQ(ImpactBase::getStrongest(), 0.0f);
    EXPECT_EQ(ImpactBase::getStrongestId(), 0u);
}

TEST_F(EffectsTest, BossDestroyImpactIsAlwaysStrong)
{
    start();
    bigImpact(vesk::vector4(0, 0, 0, 1));
    ImpactBase* boss = bossDestroyImpact(vesk::vector4(0, 0, 0, 1));
    // A big impact already holds the full 1.0 here, which would leave another big one nothing.
    EXPECT_FLOAT_EQ(boss->getStrength(), 0.99f);
    EXPECT_EQ(boss->getDuration(), 360);
}

TEST_F(EffectsTest, DirectionalImpactSharesTheStrongestRule)
{
    start();
    bigImpact(vesk::vector4(0, 0, 0, 1));
    DirectionalImpact* blast = directionalImpact(vesk::vector4(0, 0, 0, 1), vesk::vector4(3, 0, 0, 0));
    EXPECT_EQ(blast->getStrength(), 0.0f);
    // The direction went in with length 3 and comes back as a unit vector.
    EXPECT_EQ(blast->getDirection(), vesk::vector4(1, 0, 0, 0));
    step(30);
    // The light is not zero although the strength is, so this light is not scaled by the strength.
    EXPECT_FLOAT_EQ(blast->getLightDiffuse().z, 0.4f);
}

// One sprite case. Both functions run inside the test body, because no game exists yet when the
// cases are built; steps is the exact number of steps until the batch is empty.
struct Lifetime {
    const char* name;
    std::function<void()> make;
    std::function<std::size_t()> count;
    int steps;
};

class SpriteLifetimeTest : public EffectsTest, public ::testing::WithParamInterface<Lifetime> {};

TEST_P(SpriteLifetimeTest, LivesItsFrames)
{
    start();
    GetParam().make();
    EXPECT_EQ(stepsUntilEmpty(GetParam().count), GetParam().steps);
}

const vesk::vector4 centre(0, 0, 0, 1);

// Fading lifetimes are the starting alpha divided by the loss per step: 1.5 ÷ 0.06 = 25 and 1.5 ÷
// 0.02 = 75, each with one more step for the rounding crumb. Reordering that float arithmetic can
// shift a count by one.
INSTANTIATE_TEST_SUITE_P(
    Sprites, SpriteLifetimeTest,
    ::testing::Values(
        // Size 30 shrinking by 2.
        Lifetime{"flash", [] { flash(centre, 30); }, [] { return liveSprites<Flash>(); }, 15},
        // Alpha 1.5 fading by 0.06 or 0.02: the last steps leave a rounding crumb above 0.
        Lifetime{"smallRing", [] { redRingSmall(centre); }, [] { return liveSprites<RedRing>(); }, 26},
        Lifetime{"largeRing", [] { redRingLarge(centre); }, [] { return liveSprites<RedRing>(); }, 76},
        Lifetime{"blueRing", [] { blueRing(centre); }, [] { return liveSprites<BlueRing>(); }, 26},
        Lifetime{"explode", [] { explosions(centre, 3, 1.5f); }, [] { return liveSprites<Explode>(); },
                 97},
        Lifetime{"cubeExplode", [] { cubeExplosion(centre); },
                 [] { return liveSprites<CubeExplode>(); }, 65},
        // Alpha 2 fading by 0.2 (size 7.5 shrinking by 0.25 would last 30).
        Lifetime{"particle", [] { blueParticle(centre, vesk::vector4(), 0.2f); },
                 [] { return liveSprites<BlueParticle>(); }, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EffectsTest, ExplosionFarOffScreenIsRemovedEarly)
{
    start();
    // About 80 screen units beyond the right edge (the view is ±385 wide at z = 0).
    explosions(vesk::vector4(480, 0, 0, 1), 1, 0);
    // Inside the ±385 view, so this one must survive the step that removes the other.
    cubeExplosion(vesk::vector4(340, 0, 0, 1));
    step();
    EXPECT_EQ(spritesOf<Explode>(), 0u);
    EXPECT_EQ(spritesOf<CubeExplode>(), 1u);
}

TEST_F(EffectsTest, ExplosionSheetAdvancesOneCellAFrame)
{
    start();
    explosions(centre, 1, 0);
    // The first step shows cell 0, so 18 steps reach cell 17 = 1 × 16 + 1.
    step(18);
    const Explode* e = SpriteBatch<Explode>::find()->getSprites().at(0);
    // Cell 17: column 1, row 1 of 16 × 8.
    EXPECT_FLOAT_EQ(e->getTextureRect()[0], 1.0f / 16);
    EXPECT_FLOAT_EQ(e->getTextureRect()[1], 1.0f / 8);
    EXPECT_FLOAT_EQ(e->getTextureRect()[2], 2.0f / 16);
}

// The cubes lie inside, just inside and just outside the radius of 200. Each drifts by −0.01 in x
// per step, so the one at 210 shows −0.02 after two steps and no push.
TEST_F(EffectsTest, ShockWavePushesOutwardByDistance)
{
    start();
    Fraction* near = new Fraction;
    near->setPosition(vesk::vector4(100, 0, 0, 1));
    Fraction* edge = new Fraction;
    edge->setPosition(vesk::vector4(0, -190, 0, 1));
    Fraction* outside = new Fraction;
    outside->setPosition(vesk::vector4(-210, 0, 0, 1));
    step();
    shockWave(vesk::vector4(0, 0, 0, 1), 200, 1);
    step();
    // Pushes of 1 − 100 ÷ 200 and 1 − 190 ÷ 200, plus two steps of drift.
    EXPECT_NEAR(near->getVelocity().x, 0.5f - 0.02f, 1e-4); // it drifted 0.01 closer first
    EXPECT_NEAR(edge->getVelocity().y, -0.05f, 1e-6);
    EXPECT_NEAR(outside->getVelocity().x, -0.02f, 1e-6);
}

TEST_F(EffectsTest, DamageFlashKeepsTheStrongerAndFadesAndGoesWithTheShip)
{
    start();
    DamageFlash* f = damageFlash(ship());
    f->raise(0.75f);
    f->raise(0.5f);
    EXPECT_EQ(f->getIntensity(), 0.75f);
    step(5);
    EXPECT_NEAR(f->getIntensity(), 0.55f, 1e-6);
    // Five steps took 0.2, or 0.04 each; twenty more would take 0.8, so the intensity has to stop
    // at exactly 0.
    step(20);
    EXPECT_EQ(f->getIntensity(), 0.0f);
    // The message takes effect in the next step, and the flash must go in that same step.
    send().sendKill(nullptr, ship());
    step();
    EXPECT_TRUE(f->isKilled());
}

TEST_F(EffectsTest, ShineGrowsToItsLengthAndGoesWithItsParent)
{
    start();
    auto* parent = new Fraction;
    Shine* s = shine(parent);
    EXPECT_NEAR(vesk::length(s->getDirection()), 1.0f, 1e-6);
    step(200);
    EXPECT_EQ(s->getLength(), 402.0f);
    EXPECT_NEAR(s->getAlpha(), 1.0f, 1e-5);
    send().sendKill(nullptr, parent);
    step();
    EXPECT_TRUE(s->isKilled());
}

TEST_F(EffectsTest, WarningTimelineEndsAtFrame200)
{
    start();
    Warning* w = warning(L"stage boss");
    step(20);
    EXPECT_FLOAT_EQ(w->getBandHalfHeight(), 30.0f);
    EXPECT_EQ(w->getShown(0), 0);
    step(5);
    EXPECT_EQ(w->getShown(0), 1);
    step(15); // 40
    EXPECT_EQ(w->getShown(0), 13);
    EXPECT_EQ(w->getShown(1), 1);
    EXPECT_EQ(w->getShown(2), 0);
    EXPECT_FLOAT_EQ(w->getBandHalfHeight(), 60.0f);
    step(50); // 90
    EXPECT_EQ(w->getShown(2), 10);
    EXPECT_FLOAT_EQ(w->getTextAlpha(), 0.6f);
    step(60); // 150
    EXPECT_FLOAT_EQ(w->getTextAlpha(), 0.4f);
    step(30); // 180
    // The band is half open 20 frames after its start and half closed 20 frames before its end.
    EXPECT_FLOAT_EQ(w->getBandHalfHeight(), 30.0f);
    step(19); // 199
    EXPECT_FALSE(w->isKilled());
    step(1);
    EXPECT_TRUE(w->isKilled());
}

// The pair holds the game mode and the bonus expected in it.
class StageResultTest : public EffectsTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(StageResultTest, BonusByModeGoesToTheScoreAtOnce)
{
    start(GetParam().first);
    StageResult* r = stageResult(3, 12, 4567.4f);
    EXPECT_EQ(r->getBonus(), GetParam().second);
    // The score began at 0 and no step has run, so it equals the bonus alone; the 4567.4 passed in
    // is only displayed.
    EXPECT_FLOAT_EQ(game_->getScore(), static_cast<float>(GetParam().second));
    const auto& lines = r->getTexts();
    // An ASSERT, because the indexing below would read past a shorter list.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], L"stage result");
    EXPECT_EQ(lines[3], std::to_wstring(GetParam().second));
    EXPECT_EQ(lines[6], L"4567");
    EXPECT_EQ(lines[7], L"(max 12 hit)");
}

INSTANTIATE_TEST_SUITE_P(Modes, StageResultTest,
                         ::testing::Values(std::make_pair(0, 60), std::make_pair(1, 150), std::make_pair(2, 300),
                                           std::make_pair(3, 600), std::make_pair(4, 2400)));

TEST_F(EffectsTest, StageResultTypesItsTextAndFadesOut)
{
    start();
    StageResult* r = stageResult(1, 0, 0);
    step(15); // "stage result", a line break, an empty line and its break
    EXPECT_EQ(r->getShown(0), 12);
    EXPECT_EQ(r->getShown(1), 0);
    EXPECT_EQ(r->getShown(2), 1);
    step(370 - 15);
    EXPECT_FLOAT_EQ(r->getTextAlpha(), 0.7f);
    step(10);
    EXPECT_FLOAT_EQ(r->getTextAlpha(), 0.5f);
    // Alpha fell from 0.7 to 0.5 in ten steps, 0.02 each, so the remaining 0.5 lasts 25 more.
    step(25);
    EXPECT_TRUE(r->isKilled());
}

TEST_F(EffectsTest, GameOverTypesFromFrame60AndEndsAtFrame450)
{
    start();
    GameOver* g = gameOver();
    step(25);
    EXPECT_FLOAT_EQ(g->getBandHalfHeight(), 15.0f);
    step(35); // 60
    EXPECT_EQ(g->getShown(0), 1);
    step(8);
    // One character a step: the first at frame 60, the ninth at 68.
    EXPECT_EQ(g->getShown(0), 9);
    step(381); // 449
    EXPECT_FALSE(g->isKilled());
    step(1);
    EXPECT_TRUE(g->isKilled());
}

// The content's hooks, as both programs have them, with the test ship and no stage.
class NoStageHooks : public StageHooks {
public:
    // It must be a ChargeShip, since the fixture's ship() casts to that without a check.
    IPlayer* createShip(Game&, int, const std::string&, const vesk::Ref<IInput>&) override { return new ChargeShip; }
    void createStage(Game&, int) override {}
};

// A single player's third loss puts the caption into the game 150 steps later, as a game object.
TEST_F(EffectsTest, TheLastLossOfASinglePlayerBringsTheGameOverCaption)
{
    // The fixture's start() would build the game with its own hooks, so this test sets the input
    // client and makes the game itself.
    Services::setInputClient(std::make_shared<Participants>(1));
    NoStageHooks hooks;
    game_ = std::make_unique<Game>(GameSettings(), &hooks);
    send().sendKill(nullptr, ship());
    // Two continues, neither taken here, then the caption.
    step(1 + 150 + 150 + 149);
    // One step for the kill and 449 of the three waits of 150 make 450; the caption is due on step
    // 451.
    EXPECT_EQ(countOf<GameOver>(), 0);
    step();
    EXPECT_EQ(countOf<GameOver>(), 1);
    // The game points to the local hooks, so it must be destroyed before they go out of scope.
    game_.reset();
}

} // namespace trenzel::test
