// The missile-shell carrier and the arm-only missile heavy fighter: which generator each hatch
// gets, that the carrier still enters and drifts like the fighter carrier, and the variant's
// volleys, turn and shared exit.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/Fighter.h"
#include "content/HeavyFighter.h"
#include "content/HeavyFighterControlers.h"
#include "content/LargeCarrier.h"
#include "content/LargeHatch.h"
#include "content/Missile.h"
#include "content/Shell.h"
#include "player/Laser.h"
#include "content/tests/HeavyFighterSteps.h"

namespace trenzel::test {

namespace {

LargeCarrier* carrierAt(const vesk::vector4& p)
{
    auto* c = new LargeCarrier;
    c->setPosition(p);
    c->setDirection(vesk::vector4(-1, 0, 0, 0));
    return c;
}

} // namespace

class CarrierVariantTest : public ContentTest {};

TEST_F(CarrierVariantTest, MissileShellCarrierGivesEveryHatchAMissileShellGenerator)
{
    start();
    LargeCarrier* shells = carrierAt(vesk::vector4(600, 0, 0, 1));
    LargeCarrier* fighters = carrierAt(vesk::vector4(600, 400, 0, 1));
    shells->setControler(new LargeCarrier_GenMissileShell);
    fighters->setControler(new LargeCarrier_GenFighter);
    for (int i = 0; i < LargeCarrier::hatchCount; ++i) {
        EXPECT_NE(dynamic_cast<Hatch_GenMissileShell*>(shells->getHatch(i)->getControler()), nullptr) << i;
        EXPECT_EQ(dynamic_cast<Hatch_GenRushFighter*>(shells->getHatch(i)->getControler()), nullptr) << i;
        EXPECT_NE(dynamic_cast<Hatch_GenRushFighter*>(fighters->getHatch(i)->getControler()), nullptr) << i;
    }
}

// Same entry as the fighter carrier: 500 along its direction with sine easing, then −0.3 a frame.
TEST_F(CarrierVariantTest, MissileShellCarrierEntersAndDriftsLikeTheFighterCarrier)
{
    start();
    LargeCarrier* shells = carrierAt(vesk::vector4(600, 0, 0, 1));
    LargeCarrier* fighters = carrierAt(vesk::vector4(600, 400, 0, 1));
    shells->setControler(new LargeCarrier_GenMissileShell);
    fighters->setControler(new LargeCarrier_GenFighter);
    const int frames[] = {1, 150, 299, 300, 340};
    int done = 0;
    for (int k : frames) {
        step(k - done);
        done = k;
        EXPECT_FLOAT_EQ(shells->getRelativePosition().x, fighters->getRelativePosition().x) << k;
    }
    EXPECT_NEAR(shells->getRelativePosition().x, 600 - 500 - 0.3f * 41, 0.05f);
}

// Each pair of hatches (delays 0, 50, 100) releases a shell 300 frames after its delay; the
// first pair has opened 50 frames before. Only shells, never fighters.
TEST_F(CarrierVariantTest, MissileShellCarrierReleasesShellsOnTheFighterCarriersCycle)
{
    Game& game = start();
    LargeCarrier* c = carrierAt(vesk::vector4(600, 0, 0, 1));
    c->setControler(new LargeCarrier_GenMissileShell);
    std::set<unsigned> seen;
    std::map<int, int> releases;
    for (int k = 1; k <= 420; ++k) {
        step();
        for (const auto& e : game.getObjects())
            if (dynamic_cast<Shell*>(e.second) && seen.insert(e.first).second)
                ++releases[k];
        if (k == 299) {
            EXPECT_TRUE(c->getHatch(0)->isOpen());
            EXPECT_FALSE(c->getHatch(1)->isOpen());
        }
    }
    const std::map<int, int> expected{{300, 2}, {350, 2}, {400, 2}};
    EXPECT_EQ(releases, expected);
    EXPECT_EQ(countOf<Fighter>(), 0);
}

class HeavyFighterMissiles2Test : public HeavyFighterFixture {};

struct Missiles2Case {
    const char* name;
    // Arms removed before the glide (0 or 1).
    std::vector<int> armsGone;
    int perVolley;
};

class HeavyFighterMissiles2VolleyTest : public HeavyFighterMissiles2Test,
                                        public ::testing::WithParamInterface<Missiles2Case> {};

// Three volleys, 40, 120 and 200 frames after the glide, only from the arms that are left, two
// missiles each swinging 50 and 100 back and out; the side parts never fire.
TEST_P(HeavyFighterMissiles2VolleyTest, VolleysComeOnlyFromTheArmsThatAreLeft)
{
    const Missiles2Case& c = GetParam();
    start();
    auto* h = new HeavyFighter;
    h->setPosition(vesk::vector4(-400, 0, 0, 1));
    h->setDirection(vesk::vector4(1, 0, 0, 0));
    for (int arm : c.armsGone)
        send().sendDestroy(nullptr, h->getArm(arm), DestroyMessage::QUIET);
    step();
    h->setControler(new HeavyFighter_Missiles2);
    const int glide = HeavyFighter_Missiles::glideFrames;
    step(glide + 39);
    EXPECT_EQ(allOf<BurstMissile>().size(), 0u);
    step();
    const std::vector<BurstMissile*> first = allOf<BurstMissile>();
    ASSERT_EQ(first.size(), static_cast<std::size_t>(c.perVolley));
    for (BurstMissile* m : first) {
        EXPECT_EQ(m->getGroup(), h->getGroup());
        const float side = m->getLaunchStart().y > 0 ? 1.0f : -1.0f;
        // Off by the direction's tiny nudge off the x axis.
        EXPECT_NEAR(std::fabs(m->getLaunchStart().y), 55, 0.5f);
        const float swing = vesk::length(m->getLaunchSwing());
        EXPECT_TRUE(std::fabs(swing - 50) < 0.1f || std::fabs(swing - 100) < 0.1f) << swing;
        const vesk::vector4 expected = turned(vesk::vector4(swing, 0, 0, 0), 135 * side);
        EXPECT_LT(vesk::length(m->getLaunchSwing() - expected), 0.1f);
    }
    std::size_t seen = first.size();
    for (int gap : {80, 80}) {
        step(gap - 1);
        EXPECT_EQ(allOf<BurstMissile>().size(), seen);
        step();
        seen += c.perVolley;
        EXPECT_EQ(allOf<BurstMissile>().size(), seen);
    }
    step(HeavyFighter_Missiles2::fireFrames2 - 200);
    EXPECT_LE(allOf<BurstMissile>().size(), seen);
}

INSTANTIATE_TEST_SUITE_P(Arms, HeavyFighterMissiles2VolleyTest,
                         ::testing::Values(Missiles2Case{"whole", {}, 4}, Missiles2Case{"arm0Gone", {0}, 2},
                                           Missiles2Case{"armsGone", {0, 1}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The half turn runs from firing frame 240 to 360, then the shared exit: 0.03 a frame faster,
// killed on its 200th frame.
TEST_F(HeavyFighterMissiles2Test, TurnsHalfRoundSoonerThenLeavesLikeMissiles)
{
    start();
    auto* h = new HeavyFighter;
    h->setPosition(vesk::vector4(-400, 0, 0, 1));
    h->setDirection(vesk::vector4(0, 1, 0, 0));
    for (int arm = 0; arm < 2; ++arm)
        send().sendDestroy(nullptr, h->getArm(arm), DestroyMessage::QUIET);
    step();
    h->setControler(new HeavyFighter_Missiles2);
    expectTurnsThenLeaves(h, {{240, 0}, {260, 90 * (1 - 0.8660254f)}, {300, 90}, {360, 180}});
}

struct LaserCase {
    const char* name;
    // Frames of the firing phase (after the 180-frame glide).
    int k;
    float warmUp;
    bool beam;
};

class HeavyFighterLaserTest : public ContentTest, public ::testing::WithParamInterface<LaserCase> {};

// The nose glows up over 90 frames, then the beam fires along the heading and holds to 210,
// then fades.
TEST_P(HeavyFighterLaserTest, WarmsUpThenHoldsItsBeam)
{
    const LaserCase& c = GetParam();
    Game& game = start();
    auto* h = new HeavyFighter;
    h->setPosition(vesk::vector4(-500, 0, 0, 1));
    h->setDirection(vesk::vector4(1, 0, 0, 0));
    auto* ctl = new HeavyFighter_Laser;
    h->setControler(ctl);
    step(HeavyFighter_Missiles::glideFrames + c.k);
    EXPECT_NEAR(h->getWarmUp(), c.warmUp, 1e-5f);
    int beams = 0;
    for (const auto& e : game.getObjects())
        if (auto* l = dynamic_cast<Laser*>(e.second); l && !l->isKilled() && !l->isFading()) {
            ++beams;
            EXPECT_EQ(l->getOwner(), h);
        }
    EXPECT_EQ(beams, c.beam ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Frames, HeavyFighterLaserTest,
                         ::testing::Values(LaserCase{"gliding", -10, 0, false}, LaserCase{"warming", 45, 0.5f, false},
                                           LaserCase{"almost", 89, 89.0f / 90, false}, LaserCase{"fires", 90, 0, true},
                                           LaserCase{"holds", 209, 0, true}, LaserCase{"fades", 210, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeavyFighterMissiles2Test, ALaserFighterWithoutItsNoseNeitherWarmsUpNorFires)
{
    Game& game = start();
    auto* h = new HeavyFighter;
    h->setPosition(vesk::vector4(-500, 0, 0, 1));
    h->setDirection(vesk::vector4(1, 0, 0, 0));
    send().sendDestroy(nullptr, h->getNose(), DestroyMessage::QUIET);
    step();
    h->setControler(new HeavyFighter_Laser);
    step(HeavyFighter_Missiles::glideFrames + 45);
    EXPECT_FLOAT_EQ(h->getWarmUp(), 0);
    step(60);
    for (const auto& e : game.getObjects())
        EXPECT_EQ(dynamic_cast<Laser*>(e.second), nullptr);
}

} // namespace trenzel::test
