// TRENZEL_TEST_DISPLAY: stage 5's boss drawn under a real GL context with the game's own media:
// the entry, the pendulums of phase 1 with blocks, a knocked pendulum on its way in and its hit, the
// first turn, the pistons, turrets and laser bars of phase 2, the second turn, the fans of red
// rays in phase 3, and the death's glow. Writes stage5boss-*.png to render-shots/ in the build
// folder for review.

#include <string>
#include <vector>

#include "content/StageBase.h"
#include "content/stage5/Boss.h"
#include "content/stage5/BossParts.h"
#include "content/stage5/Pendulum.h"
#include "content/tests/BossFixture.h"
#include "content/tests/RenderFixture.h"
#include "render/Stage5Background.h"

namespace trenzel::test {

namespace {

using stage5::Boss;
using stage5::Pendulum;

class Stage5BossRenderTest : public ContentRenderTest {
protected:
    static void save(const std::string& name) { saveShot("stage5boss-" + name); }
    void shot(const std::string& name)
    {
        frame();
        save(name);
        SDL_GL_SwapBuffers();
    }
};

TEST_F(Stage5BossRenderTest, TheBossDrawsThroughItsPhases)
{
    start(1);
    ship()->place(vesk::vector4(-300, -60, 0, 1));
    game_->setCameraRange(vesk::vector4(0, 50, 0, 0), vesk::vector4(0, -50, 0, 0));
    auto* stage = new BossStage;
    auto* background = new stage5::Background;
    stage->setBackground(background);
    auto* boss = new Boss(*stage);
    step(300);
    shot("entry");
    // On its way in at the right: the core and its ring.
    EXPECT_GT(lit(420, 160, 640, 320), 800);

    step(60 + 400);
    shot("phase1");
    // The pendulums hang across the middle of the field.
    EXPECT_GT(lit(160, 40, 420, 440), 3000);
    // One knocked towards the core, glowing as it slides.
    for (auto& e : game_->getObjects())
        if (auto* p = dynamic_cast<Pendulum*>(e.second); p && p->getHome().x > 80.0f && p->getHome().x < 100.0f)
            send().sendAccel(ship(), p, vesk::vector4(12, 0, 0, 0));
    step(12);
    shot("phase1-knock");
    const float life = boss->getStageCore()->getLife();
    step(30);
    shot("phase1-hit");
    // It reached the core.
    EXPECT_LE(boss->getStageCore()->getLife(), life - 250.0f);

    boss->getStageCore()->setLife(0.6f * boss->getMaxLife());
    step(200);
    shot("turn1");
    step(160 + 420);
    shot("phase2");

    boss->getStageCore()->setLife(0.25f * boss->getMaxLife());
    step(200);
    shot("turn2");
    step(160 + 700);
    shot("phase3");

    send().sendDestroy(nullptr, boss, DestroyMessage::NORMAL);
    step(300);
    shot("dying");
    step(178);
    shot("death");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace

} // namespace trenzel::test
