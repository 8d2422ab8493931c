// The laser turret: its shutters sliding 1 a frame to 15, the glow warming by 1 % of its
// distance to (0.5, 0.5, 1) once they are open, the normal behaviour's opening and single beam,
// and the turret breaking once its six parts are gone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/LaserTurret.h"
#include "content/tests/ContentFixture.h"
#include "player/Laser.h"
#include "world/Globals.h"

namespace trenzel::test {

namespace {

LaserTurret* turretAt(const vesk::vector4& p)
{
    auto* t = new LaserTurret;
    t->setParent(Globals::getInstance());
    t->setPosition(p);
    return t;
}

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

class LaserTurretTest : public ContentTest {};

TEST_F(LaserTurretTest, GroundBodyWithSixPartsInItsGroup)
{
    start();
    LaserTurret* t = turretAt(vesk::vector4(0, 200, 0, 1));
    EXPECT_NE(toGround(t), nullptr);
    EXPECT_FLOAT_EQ(t->getBox().minimum().x, -10);
    EXPECT_FLOAT_EQ(t->getBox().minimum().y, -10);
    EXPECT_FLOAT_EQ(t->getBox().maximum().x, 25);
    EXPECT_FLOAT_EQ(t->getBox().maximum().y, 10);
    EXPECT_FLOAT_EQ(t->getBox().maximum().z, 10);
    EXPECT_EQ(t->partsLeft(), 6);
    for (int i = 0; i < LaserTurret::partCount; ++i) {
        ASSERT_NE(t->getPart(i), nullptr);
        EXPECT_EQ(t->getPart(i)->getGroup(), t->getGroup());
        EXPECT_EQ(t->getPart(i)->getParent(), t);
    }
}

// Opening: the plates part by 1 a frame up to 15; only then the glow rises by 1 % of what is
// left to (0.5, 0.5, 1) each frame. Closing slides them back by 1 a frame.
TEST_F(LaserTurretTest, ShutterAndGlowByFrame)
{
    start();
    LaserTurret* t = turretAt(vesk::vector4(0, 200, 0, 1));
    t->open();
    struct Mark {
        int frame;
        float shutter;
        float glowX; // 0.5 × (1 − 0.99^(frame − 15)) once open
    };
    const Mark marks[] = {{1, 1, 0}, {7, 7, 0}, {14, 14, 0}, {15, 15, 0}, {16, 15, 0.5f * 0.01f},
                          {17, 15, 0.5f * (1 - 0.99f * 0.99f)}, {115, 15, 0.5f * (1 - 0.366032f)}};
    int done = 0;
    for (const Mark& m : marks) {
        step(m.frame - done);
        done = m.frame;
        EXPECT_FLOAT_EQ(t->getShutter(), m.shutter) << m.frame;
        EXPECT_NEAR(t->getEmission().x, m.glowX, 1e-4f) << m.frame;
        EXPECT_NEAR(t->getEmission().y, m.glowX, 1e-4f) << m.frame;
        EXPECT_NEAR(t->getEmission().z, 2 * m.glowX, 2e-4f) << m.frame;
    }
    t->close();
    step(5);
    EXPECT_FLOAT_EQ(t->getShutter(), 10);
    step(10);
    EXPECT_FLOAT_EQ(t->getShutter(), 0);
    step();
    EXPECT_FLOAT_EQ(t->getShutter(), 0);
}

struct NormalCase {
    const char* name;
    int delay;
};

class LaserTurretNormalTest : public LaserTurretTest, public ::testing::WithParamInterface<NormalCase> {};

// After its delay: opens at its frame 0, one beam from the muzzle at 120 owned by the turret,
// and no second one.
TEST_P(LaserTurretNormalTest, OpensThenFiresOneBeamAtOneTwenty)
{
    const NormalCase& c = GetParam();
    Game& game = start();
    LaserTurret* t = turretAt(vesk::vector4(0, 200, 0, 1));
    t->setControler(new LaserTurret_Normal(c.delay));
    step(c.delay);
    EXPECT_FALSE(t->isOpening());
    step();
    EXPECT_TRUE(t->isOpening());
    step(119);
    EXPECT_TRUE(live<Laser>(game).empty());
    step();
    std::vector<Laser*> beams = live<Laser>(game);
    ASSERT_EQ(beams.size(), 1u);
    EXPECT_EQ(beams[0]->getParent(), t);
    EXPECT_EQ(beams[0]->getOwner(), t);
    EXPECT_FLOAT_EQ(beams[0]->getRelativePosition().x, LaserTurret::muzzleX);
    step(60);
    EXPECT_EQ(live<Laser>(game).size(), 1u);
    // Its own parts are in its group: the beam passes them and grows on.
    EXPECT_EQ(t->partsLeft(), 6);
    EXPECT_GT(beams[0]->getLength(), 500.0f);
}

INSTANTIATE_TEST_SUITE_P(Delays, LaserTurretNormalTest,
                         ::testing::Values(NormalCase{"now", 0}, NormalCase{"delayed", 40}),
                         [](const auto& info) { return std::string(info.param.name); });

// Five parts gone leave the turret standing; the sixth breaks it.
TEST_F(LaserTurretTest, BreaksOnceAllSixPartsAreGone)
{
    Game& game = start();
    LaserTurret* t = turretAt(vesk::vector4(0, 200, 0, 1));
    for (int i = 0; i < 5; ++i)
        send().sendDestroy(nullptr, t->getPart(i), DestroyMessage::NORMAL);
    step(3);
    EXPECT_EQ(t->partsLeft(), 1);
    EXPECT_FALSE(t->isKilled());
    send().sendDestroy(nullptr, t->getPart(5), DestroyMessage::NORMAL);
    int taken = 0;
    EXPECT_TRUE(destroyedWhenGone(t, 5, taken));
    EXPECT_TRUE(live<LaserTurret>(game).empty());
}

} // namespace trenzel::test
