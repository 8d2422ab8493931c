// TRENZEL_TEST_DISPLAY: the laser turret and the zab drawn under a real GL context: a turret
// with its shutters open and its glow warming, a turret firing its beam, and zabs on their arms
// in flight. Writes family-*.png to render-shots/ in the build folder for review.

#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/LaserTurret.h"
#include "content/Zab.h"
#include "content/tests/RenderFixture.h"
#include "world/Globals.h"

namespace trenzel::test {

namespace {

class LaserTurretZabRenderTest : public ContentRenderTest {
protected:
    // Saves the frame and answers how many pixels stand out of the clear colour.
    int shoot(const std::string& name)
    {
        frame();
        const std::string dir = std::string(TRENZEL_BINARY_DIR) + "/render-shots";
        ::mkdir(dir.c_str(), 0755);
        EXPECT_TRUE(saveBackBuffer(dir + "/family-" + name + ".png"));
        const std::vector<unsigned char> rgb = backBufferRGB();
        SDL_GL_SwapBuffers();
        int lit = 0;
        for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
            if (rgb[i] + rgb[i + 1] + rgb[i + 2] > 120)
                ++lit;
        return lit;
    }
    LaserTurret* turretAt(const vesk::vector4& p, const vesk::vector4& direction)
    {
        auto* t = new LaserTurret;
        t->setParent(Globals::getInstance());
        t->setPosition(p);
        t->setDirection(direction);
        return t;
    }
};

struct TurretShot {
    const char* name;
    int frames;
};

class LaserTurretShotTest : public LaserTurretZabRenderTest, public ::testing::WithParamInterface<TurretShot> {};

// Two turrets, one shut, one under LaserTurret_Normal: warming before 120, firing after.
TEST_P(LaserTurretShotTest, ShutAndOpenedTurrets)
{
    start();
    turretAt(vesk::vector4(-250, 150, 0, 1), vesk::vector4(1, 0, 0, 0));
    LaserTurret* t = turretAt(vesk::vector4(-250, -80, 0, 1), vesk::vector4(1, 0, 0, 0));
    t->setControler(new LaserTurret_Normal);
    step(GetParam().frames);
    EXPECT_TRUE(t->isOpening());
    EXPECT_GT(shoot(GetParam().name), 300);
}

INSTANTIATE_TEST_SUITE_P(Frames, LaserTurretShotTest,
                         ::testing::Values(TurretShot{"turretWarming", 100}, TurretShot{"turretFiring", 160}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LaserTurretZabRenderTest, ZabsInFlight)
{
    start();
    for (int i = 0; i < 3; ++i) {
        auto* z = new Zab;
        z->setPosition(vesk::vector4(-300.0f + 150.0f * i, 120.0f - 60.0f * i, 0, 1));
        z->setControler(new Zab_Straight(vesk::vector4(1, -0.5f, 0, 0)));
    }
    auto* r = new Zab;
    r->setPosition(vesk::vector4(250, 150, 0, 1));
    r->setControler(new Zab_Rush);
    step(70);
    EXPECT_GT(shoot("zabs"), 500);
}

} // namespace

} // namespace trenzel::test
