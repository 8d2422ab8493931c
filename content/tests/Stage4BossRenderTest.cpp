// TRENZEL_TEST_DISPLAY: stage 4's boss drawn under a real GL context with the game's own media:
// the body coming down with its first arms swinging in, both Arm1s swaying with their cores
// open, a heavy fighter's beam across the field in phase 1, arms breaking into debris, the Arm2s
// with their child arms, phase 2's turrets in their slots over the stage's background, and the
// break-up of the death. Writes stage4boss-*.png to render-shots/ in the build folder for review.

#include <string>
#include <vector>

#include "content/FloatingTurret.h"
#include "content/Fraction.h"
#include "content/stage4/Boss.h"
#include "content/stage4/BossArms.h"
#include "content/tests/RenderFixture.h"
#include "render/Stage4Background.h"

namespace trenzel::test {

namespace {

using stage4::Arm2;
using stage4::ArmBase;
using stage4::Boss;

class Stage4BossRenderTest : public ContentRenderTest {
protected:
    void TearDown() override
    {
        ContentRenderTest::TearDown();
        resetWorld();
    }
    // Pixels of the box whose red stands well above their blue: the open cores' orange.
    static int orange(int left, int top, int right, int bottom)
    {
        const std::vector<unsigned char> rgb = backBufferRGB(left, top, right, bottom);
        int n = 0;
        for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
            if (rgb[i] > 120 && rgb[i] > rgb[i + 2] + 60)
                ++n;
        return n;
    }
    static void save(const std::string& name) { saveShot("stage4boss-" + name); }
    void shot(const std::string& name)
    {
        frame();
        save(name);
        SDL_GL_SwapBuffers();
    }
    void killArmCores(Boss* boss)
    {
        for (int slot = 0; slot < 2; ++slot)
            if (ArmBase* arm = boss->getArm(slot); arm && arm->getCore())
                send().sendDestroy(ship(), arm->getCore(), DestroyMessage::NORMAL);
    }
};

TEST_F(Stage4BossRenderTest, TheMachineItsArmsAndBothPhasesDraw)
{
    start(1);
    ship()->place(vesk::vector4(0, -180, 0, 1));
    setScrollVelocity(Boss::arenaScroll);
    setDebrisDrift(vesk::vector4(0, -0.02f, 0, 0));
    auto* boss = new Boss;
    step(70);
    shot("entry");

    step(Boss::entryFrames - 70 + 200);
    shot("arm1");
    // Both arms reach down the flanks, their cores open and glowing.
    EXPECT_GT(lit(0, 60, 220, 260), 1500);
    EXPECT_GT(lit(420, 60, 640, 300), 1500);
    EXPECT_GT(orange(0, 0, 640, 300), 50);

    // The first heavy fighter of the cycle holds its beam across the field.
    step(100 + 180 + 90 + 40 - 200);
    shot("phase1-beam");

    killArmCores(boss);
    step(ArmBase::seizeFrames + 3);
    shot("arms-breaking");
    EXPECT_GT(countOf<Fraction>(), 60);

    boss->getStageCore()->setLife(0.5f * boss->getMaxLife());
    step(Boss::armRebuildFrames - ArmBase::seizeFrames + ArmBase::swingInFrames + 40);
    ASSERT_NE(dynamic_cast<Arm2*>(boss->getArm(0)), nullptr);
    ASSERT_NE(dynamic_cast<Arm2*>(boss->getArm(1)), nullptr);
    shot("arm2");
    EXPECT_GT(orange(0, 0, 640, 400), 50);

    new stage4::Background;
    step(420);
    shot("phase2-turrets");
    EXPECT_EQ(boss->getPhaseNumber(), 2);
    EXPECT_GE(countOf<FloatingTurret>(), 4);

    send().sendDestroy(nullptr, boss, DestroyMessage::NORMAL);
    step(320);
    shot("dying");
    step(102);
    shot("death");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Stage4BossRenderTest, FloatingTurretsTurnTheirHeadsToTheShipAndGlowAsTheyAim)
{
    start(1);
    ship()->place(vesk::vector4(0, -200, 0, 1));
    game_->setCameraRange(vesk::vector4(0, 0, 0, 0), vesk::vector4(0, 0, 0, 0));
    auto* idle = new FloatingTurret;
    idle->setPosition(vesk::vector4(-200, 60, 0, 1));
    auto* aiming = new FloatingTurret;
    aiming->setPosition(vesk::vector4(0, 100, 0, 1));
    aiming->arm(FloatingTurret::aimFrames + 5, 400);
    auto* falling = new FloatingTurret;
    falling->setPosition(vesk::vector4(200, 330, 0, 1));
    falling->setControler(new FloatingTurret_Fall(80.0f));
    step(FloatingTurret::aimFrames);
    ASSERT_TRUE(aiming->isAiming());
    shot("turrets");
    // The aiming head glows orange; the idle one (beside its flames) does not.
    EXPECT_GT(orange(280, 120, 360, 180), 20);
    EXPECT_EQ(orange(110, 204, 130, 225), 0);
    EXPECT_GT(lit(100, 160, 200, 210), 200);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace

} // namespace trenzel::test
