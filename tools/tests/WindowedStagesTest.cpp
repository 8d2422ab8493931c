// The stages in the windowed program, as a player sees them: a single-stage game started as the
// start dialog starts it, drawn by the application with the stage's background, the HUD and the
// post effects, at the main moments of its scenes and in its boss fight. Stage 2: both scenes
// and the boss's corridor. Stage 3: the vertical scroll, Scene1's field turned, Scene3's
// horizontal stretch, Scene4's turned shaft, the boss's warning and its fight (to judge the boss
// camera range). Stage 4: the machine hall's gears, the lift's laser turret, the laser gear, the
// hatches, the carrier, the zabs, the platform, the turtles' shaft and the boss's warning. Stage 5:
// Scene1's blocks and iterators over the dark field, the warning and the boss's hall. The ship is
// kept where a player keeps and unhurt, so the game runs through.
// Pictures go to render-shots/live-stageN-*.png in the build folder for review.
// TRENZEL_TEST_DISPLAY

#include <string>

#include <gtest/gtest.h>

#include "app/App.h"
#include "app/GamePanel.h"
#include "app/Screens.h"
#include "app/tests/AppFixture.h"
#include "content/StageBase.h"
#include "sgui/tests/SanitizerSuppressions.h"
#include "vesk/tests/BackBuffer.h"
#include "world/Game.h"

extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

namespace trenzel {
namespace {

StageBase* findStage(Game& game)
{
    for (const auto& entry : game.getObjects())
        if (auto* o = dynamic_cast<StageBase*>(entry.second); o && !o->isKilled())
            return o;
    return nullptr;
}

class WindowedStages : public test::AppFixture {
protected:
    struct Shot {
        int scene, frame;
        const char* name;
    };

    // Plays stage n alone to each shot's scene and frame and keeps the application's picture.
    template <std::size_t N>
    void shoot(int n, const Shot (&shots)[N])
    {
        start("thread=1\n");
        GameSettings settings;
        settings.mode = 1;
        settings.stage = n;
        settings.seed = 5;
        startGame(settings);
        const std::string prefix = "live-stage" + std::to_string(n) + "-";
        std::size_t next = 0;
        bool background = false;
        for (int i = 0; i < 40000 && next < N; ++i) {
            ticks_ += 17;
            app_->processEvents();
            if (!screens().game || !screens().game->getGame())
                continue;
            Game& game = *screens().game->getGame();
            if (IPlayer* ship = game.getPlayer(0)) {
                ship->call("setPosition", boost::any(vesk::vector4(-170, 0, 0, 1)));
                ship->call("setInvincible", boost::any(600));
            }
            StageBase* stage = findStage(game);
            if (!stage || !stage->getScene())
                continue;
            background = background || stage->getBackground() != nullptr;
            const Shot& s = shots[next];
            if (stage->getSceneIndex() != s.scene || stage->getScene()->getFrame() < s.frame)
                continue;
            app_->draw();
            vesk::test::keepPicture(vesk::test::readBackBuffer(), "render-shots", prefix + s.name);
            ++next;
        }
        EXPECT_EQ(next, N);
        EXPECT_TRUE(background);
    }
};

TEST_F(WindowedStages, Stage2AsAPlayerSeesIt)
{
    const Shot shots[] = {
        {1, 240, "scene1"}, {1, 720, "scene1-shells"}, {2, 1900, "scene2-fighters"}, {2, 3250, "scene2-nests"},
        {2, 3900, "scene2-gravity"}, {2, 4560, "scene2-turtle"}, {2, 5300, "scene2-corridor"},
        {2, 7280, "scene2-heavy"}, {3, 1000, "boss"},
    };
    shoot(2, shots);
}

TEST_F(WindowedStages, Stage3AsAPlayerSeesIt)
{
    const Shot shots[] = {
        {1, 300, "scene1"},          {1, 2200, "scene1-turned"}, {2, 1300, "scene2-tilted"},
        {3, 900, "scene3-heavy"},    {3, 1800, "scene3-hatches"}, {4, 1400, "scene4-turned"},
        {5, 100, "warning"},         {5, 900, "boss"},
    };
    shoot(3, shots);
}

TEST_F(WindowedStages, Stage4AsAPlayerSeesIt)
{
    const Shot shots[] = {
        {1, 1150, "scene1-gears"},  {1, 2200, "scene1-lift"},     {1, 2700, "scene1-laser-gear"},
        {2, 1700, "scene2-hatches"}, {2, 2000, "scene2-carrier"}, {3, 1100, "scene3-zabs"},
        {3, 3500, "scene3-platform"}, {4, 600, "scene4-turtles"}, {5, 100, "warning"},
    };
    shoot(4, shots);
}

TEST_F(WindowedStages, Stage5AsAPlayerSeesIt)
{
    const Shot shots[] = {
        {1, 400, "scene1"}, {1, 1500, "scene1-iterator"}, {2, 100, "warning"}, {2, 250, "hall"}, {3, 200, "result"},
    };
    shoot(5, shots);
}

} // namespace
} // namespace trenzel
