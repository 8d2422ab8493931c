// TRENZEL_TEST_DISPLAY: the eggs, bolts, small hatches and the mine-laying heavy fighter drawn
// under a real GL context with the game's own media: an egg opened with each of its loads, bolts
// leaving a small hatch, a laser hatch firing, a heavy fighter dropping its mines. Writes
// family-*.png to render-shots/ in the build folder for review.

#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/Egg.h"
#include "content/HeavyFighter.h"
#include "content/HeavyFighterControlers.h"
#include "content/SmallHatch.h"
#include "content/tests/RenderFixture.h"

namespace trenzel::test {

namespace {

class EggHatchRenderTest : public ContentRenderTest {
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
};

struct EggShot {
    const char* name;
    int kind;
    int frames;
};

class EggLoadRenderTest : public EggHatchRenderTest, public ::testing::WithParamInterface<EggShot> {};

TEST_P(EggLoadRenderTest, AnOpenedEggAndItsLoad)
{
    start();
    auto* e = new Egg;
    e->setPosition(vesk::vector4(-200, 0, 0, 1));
    e->setDirection(vesk::vector4(1, 0.3f, 0, 0));
    Egg_Controler* c = nullptr;
    if (GetParam().kind == 0)
        c = new Egg_Mine(150);
    else if (GetParam().kind == 1)
        c = new Egg_Missile(150);
    else
        c = new Egg_Laser(150);
    e->setControler(c);
    step(GetParam().frames);
    EXPECT_TRUE(e->isOpening());
    EXPECT_GT(shoot(GetParam().name), 800);
}

INSTANTIATE_TEST_SUITE_P(Loads, EggLoadRenderTest,
                         ::testing::Values(EggShot{"eggMines", 0, 180 + 25}, EggShot{"eggMissiles", 1, 180 + 40},
                                           EggShot{"eggLasers", 2, 180 + 85}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EggHatchRenderTest, BoltsLeaveASmallHatch)
{
    start();
    auto* h = new SmallHatch;
    h->setPosition(vesk::vector4(-280, -180, 0, 1));
    h->setDirection(vesk::vector4(0.8f, 0.6f, 0, 0));
    h->setControler(new Hatch_Bolt2);
    step(165);
    EXPECT_GT(shoot("hatch-bolts"), 800);
}

TEST_F(EggHatchRenderTest, ALaserHatchFires)
{
    start();
    auto* h = new SmallHatch;
    // Seen from above: the beam leaves the hatch's end along its direction.
    h->setPosition(vesk::vector4(-280, 0, 0, 1));
    h->setDirection(vesk::vector4(1, 0, 0, 0));
    h->setControler(new Hatch_Laser);
    step(85);
    EXPECT_GT(shoot("hatch-laser"), 2000);
}

TEST_F(EggHatchRenderTest, AHeavyFighterLaysMines)
{
    start();
    auto* h = new HeavyFighter;
    h->setPosition(vesk::vector4(-420, 60, 0, 1));
    h->setDirection(vesk::vector4(1, 0, 0, 0));
    h->setControler(new HeavyFighter_PutMines);
    step(175);
    EXPECT_GT(shoot("heavy-mines"), 2000);
}

struct HeavyLaserShot {
    const char* name;
    int k;
};

class HeavyLaserRenderTest : public EggHatchRenderTest, public ::testing::WithParamInterface<HeavyLaserShot> {};

// The warm-up glow at the nose, then the beam it leads to.
TEST_P(HeavyLaserRenderTest, AHeavyFighterWarmsUpAndFiresItsLaser)
{
    start();
    auto* h = new HeavyFighter;
    h->setPosition(vesk::vector4(-500, 60, 0, 1));
    h->setDirection(vesk::vector4(1, 0, 0, 0));
    h->setControler(new HeavyFighter_Laser);
    step(HeavyFighter_Missiles::glideFrames + GetParam().k);
    EXPECT_GT(shoot(GetParam().name), 2000);
}

INSTANTIATE_TEST_SUITE_P(Moments, HeavyLaserRenderTest,
                         ::testing::Values(HeavyLaserShot{"heavy-laser-warmup", 75}, HeavyLaserShot{"heavy-laser-beam", 120}),
                         [](const auto& info) { return std::string(info.param.name).substr(12) == "warmup" ? std::string("warmUp") : std::string("beam"); });

} // namespace

} // namespace trenzel::test
