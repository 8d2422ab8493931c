// The small hatch and the hatch behaviours: the body, the door over 30 frames, breaking on
// terrain and wearing on enemies; the bolt hatches' delays and frames (open at 0, a bolt every 30
// frames from 60 to 600, shut at 650), the laser hatch's one beam at 50, and the large hatch's
// missile-shell cycle.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/Bolt.h"
#include "content/LargeBlock.h"
#include "content/LargeHatch.h"
#include "content/Shell.h"
#include "content/SmallHatch.h"
#include "content/tests/ContentFixture.h"
#include "player/Laser.h"
#include "world/Box.h"
#include "world/HaveBoxCollision.h"
#include "world/HavePosition.h"

namespace trenzel::test {

namespace {

class Block : public HaveBoxCollision<Box<HavePosition<IGround>>> {
public:
    Block(const vesk::vector4& centre, const vesk::vector4& halfExtents)
    {
        setBox(vesk::Box(halfExtents));
        setPosition(centre);
        getGame().registerObject(this);
    }
};

template <class T>
std::vector<T*> live(Game& game)
{
    std::vector<T*> found;
    for (const auto& e : game.getObjects())
        if (auto* o = dynamic_cast<T*>(e.second); o && !o->isKilled())
            found.push_back(o);
    return found;
}

} // namespace

class SmallHatchTest : public ContentTest {};

TEST_F(SmallHatchTest, ItsBodyLifeChargeAndDoor)
{
    start();
    auto* h = new SmallHatch;
    h->setPosition(vesk::vector4(0, 100, 0, 1));
    EXPECT_FLOAT_EQ(h->getLife(), 30);
    EXPECT_FLOAT_EQ(h->getChargeAward(), 40);
    EXPECT_FLOAT_EQ(h->getBox().minimum().x, 0);
    EXPECT_FLOAT_EQ(h->getBox().maximum().x, 50);
    EXPECT_FLOAT_EQ(h->getBox().maximum().y, 30);
    EXPECT_FLOAT_EQ(h->getBox().maximum().z, 15);
    EXPECT_FLOAT_EQ(h->getDirection().y, 1);
    // The door: 25 sin(90° k ÷ 30) opening, 25 cos(90° k ÷ 30) closing.
    h->open();
    step(10);
    EXPECT_NEAR(h->getDoor(), 25 * std::sin(3.14159265f / 6), 1e-4f);
    step(20);
    EXPECT_FLOAT_EQ(h->getDoor(), 25);
    h->open();
    step();
    EXPECT_FLOAT_EQ(h->getDoor(), 25);
    h->close();
    step(20);
    EXPECT_NEAR(h->getDoor(), 25 * std::cos(3.14159265f / 3), 1e-4f);
    step(10);
    EXPECT_NEAR(h->getDoor(), 0, 1e-5f);
}

// On terrain it breaks at once; against another enemy it only wears by 0.2 a frame.
TEST_F(SmallHatchTest, TerrainBreaksItOtherEnemiesWearIt)
{
    Game& game = start();
    auto* onGround = new SmallHatch;
    onGround->setPosition(vesk::vector4(-300, 0, 0, 1));
    new Block(vesk::vector4(-275, 35, 0, 0), vesk::vector4(10, 10, 10, 0));
    auto* onBlock = new SmallHatch;
    onBlock->setPosition(vesk::vector4(300, 0, 0, 1));
    auto* block = new LargeBlock;
    block->setPosition(vesk::vector4(325, 85, 0, 1));
    int taken = 0;
    EXPECT_TRUE(destroyedWhenGone(onGround, 5, taken));
    step(5);
    ASSERT_FALSE(live<SmallHatch>(game).empty());
    EXPECT_LT(onBlock->getLife(), 30 - 0.2f * 5);
    EXPECT_GT(onBlock->getLife(), 30 - 0.2f * 11);
}

struct BoltHatchCase {
    const char* name;
    bool straight;
    int delay;
    vesk::vector4 direction;
};

class BoltHatchTest : public SmallHatchTest, public ::testing::WithParamInterface<BoltHatchCase> {};

// After the delay the hatch opens at its frame 0, lets a bolt out every 30 frames from 60 to
// 600 (nineteen, along its direction, in its group, under the hatch's kind of behaviour) and
// shuts at 650.
TEST_P(BoltHatchTest, OpensReleasesNineteenBoltsAndShuts)
{
    const BoltHatchCase& c = GetParam();
    Game& game = start();
    auto* h = new SmallHatch;
    h->setPosition(vesk::vector4(0, -200, 0, 1));
    h->setDirection(c.direction);
    if (c.straight)
        h->setControler(new Hatch_Bolt2(c.delay));
    else
        h->setControler(new Hatch_Bolt(c.delay));
    step(c.delay);
    EXPECT_FALSE(h->isOpen());
    step();
    EXPECT_TRUE(h->isOpen());
    // Frame 59 of the hatch: no bolt yet.
    step(59);
    EXPECT_TRUE(live<Bolt>(game).empty());
    step();
    std::vector<Bolt*> bolts = live<Bolt>(game);
    ASSERT_EQ(bolts.size(), 1u);
    Bolt* b = bolts[0];
    EXPECT_EQ(b->getGroup(), h->getGroup());
    EXPECT_NEAR(b->getDirection().x, h->getDirection().x, 1e-5f);
    EXPECT_NEAR(b->getDirection().y, h->getDirection().y, 1e-5f);
    if (c.straight)
        EXPECT_NE(dynamic_cast<Bolt_Straight*>(b->getControler()), nullptr);
    else
        EXPECT_NE(dynamic_cast<Bolt_Rush*>(b->getControler()), nullptr);
    // Count the releases up to the hatch's frame 700: one every 30 frames, the last at 600
    // (early ones may have flown off by then, so every bolt seen is remembered).
    std::set<unsigned> seen{b->getId()};
    int last = 60;
    for (int k = 61; k <= 700; ++k) {
        step();
        for (Bolt* o : live<Bolt>(game))
            if (seen.insert(o->getId()).second) {
                last = k;
                EXPECT_EQ((k - 60) % 30, 0) << k;
            }
        if (k == 649)
            EXPECT_TRUE(h->isOpen());
        if (k == 650)
            EXPECT_FALSE(h->isOpen());
    }
    const int released = static_cast<int>(seen.size());
    EXPECT_EQ(released, 19);
    EXPECT_EQ(last, 600);
    // None of them rammed the hatch on its way out.
    EXPECT_FLOAT_EQ(h->getLife(), 30);
}

INSTANTIATE_TEST_SUITE_P(Hatches, BoltHatchTest,
                         ::testing::Values(BoltHatchCase{"rushNoDelay", false, 0, vesk::vector4(0, 1, 0, 0)},
                                           BoltHatchCase{"straightDelayed", true, 25, vesk::vector4(-1, 0, 0, 0)}),
                         [](const auto& info) { return std::string(info.param.name); });

// After its delay the laser hatch opens at frame 0 and fires one beam out of itself at 50.
TEST_F(SmallHatchTest, LaserHatchFiresOneBeamAtFifty)
{
    Game& game = start();
    auto* h = new SmallHatch;
    h->setPosition(vesk::vector4(0, -200, 0, 1));
    h->setControler(new Hatch_Laser(10));
    step(10);
    EXPECT_FALSE(h->isOpen());
    step();
    EXPECT_TRUE(h->isOpen());
    step(49);
    EXPECT_TRUE(live<Laser>(game).empty());
    step();
    std::vector<Laser*> beams = live<Laser>(game);
    ASSERT_EQ(beams.size(), 1u);
    EXPECT_EQ(beams[0]->getParent(), h);
    EXPECT_EQ(beams[0]->getOwner(), h);
    step(200);
    EXPECT_EQ(live<Laser>(game).size(), 1u);
}

// Period 300, delay 50: opens at its frame 300, the first shell at 350 (facing out of the hatch,
// in its group, under Shell_BurstMissile), shuts at 411, the second shell at 651.
TEST_F(SmallHatchTest, MissileShellHatchRunsTheGeneratorCycle)
{
    Game& game = start();
    auto* h = new LargeHatch;
    h->setPosition(vesk::vector4(0, -300, 0, 1));
    h->setGroup(newGroup());
    h->setControler(new Hatch_GenMissileShell(300, 50));
    step(299);
    EXPECT_FALSE(h->isOpen());
    step();
    EXPECT_TRUE(h->isOpen());
    step(49);
    EXPECT_TRUE(live<Shell>(game).empty());
    step();
    std::vector<Shell*> shells = live<Shell>(game);
    ASSERT_EQ(shells.size(), 1u);
    EXPECT_EQ(shells[0]->getGroup(), h->getGroup());
    EXPECT_NEAR(shells[0]->getDirection().y, 1, 1e-5f);
    EXPECT_NE(dynamic_cast<Shell_BurstMissile*>(shells[0]->getControler()), nullptr);
    step(60);
    EXPECT_TRUE(h->isOpen());
    step();
    EXPECT_FALSE(h->isOpen());
    const unsigned first = shells[0]->getId();
    step(239);
    int later = 0;
    for (Shell* s : live<Shell>(game))
        later += s->getId() > first;
    EXPECT_EQ(later, 0);
    step();
    for (Shell* s : live<Shell>(game))
        later += s->getId() > first;
    EXPECT_EQ(later, 1);
}

} // namespace trenzel::test
