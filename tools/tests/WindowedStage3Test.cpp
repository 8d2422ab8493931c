// Stage 3 in the windowed program, as a player sees it: a single-stage game of stage 3 started
// as the start dialog starts it, drawn by the application with the HUD and the post effects, in
// the vertical scroll, with Scene1's field turned, in Scene3's horizontal stretch, in Scene4's
// turned shaft, at the boss's warning and in its fight, to judge the boss camera range. The
// ship is kept where a player keeps and unhurt, so the game runs through. Pictures go to
// render-shots/live-stage3-*.png in the build folder for review. TRENZEL_TEST_DISPLAY

#include <string>

#include <gtest/gtest.h>

#include "app/App.h"
#include "app/GamePanel.h"
#include "app/Screens.h"
#include "app/tests/AppFixture.h"
#include "content/stage3/Stage.h"
#include "sgui/tests/SanitizerSuppressions.h"
#include "vesk/tests/BackBuffer.h"
#include "world/Game.h"

extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

namespace trenzel {
namespace {

class WindowedStage3 : public test::AppFixture {};

template <class T>
T* find(Game& game)
{
    for (const auto& entry : game.getObjects())
        if (auto* o = dynamic_cast<T*>(entry.second); o && !o->isKilled())
            return o;
    return nullptr;
}

TEST_F(WindowedStage3, TheStageAsAPlayerSeesIt)
{
    start("thread=1\n");
    GameSettings settings;
    settings.mode = 1;
    settings.stage = 3;
    settings.seed = 5;
    startGame(settings);
    struct Shot {
        int scene, frame;
        const char* name;
    };
    const Shot shots[] = {
        {1, 300, "scene1"},          {1, 2200, "scene1-turned"}, {2, 1300, "scene2-tilted"},
        {3, 900, "scene3-heavy"},    {3, 1800, "scene3-hatches"}, {4, 1400, "scene4-turned"},
        {5, 100, "warning"},         {5, 900, "boss"},
    };
    std::size_t next = 0;
    for (int i = 0; i < 20000 && next < std::size(shots); ++i) {
        ticks_ += 17;
        app_->processEvents();
        if (!screens().game || !screens().game->getGame())
            continue;
        Game& game = *screens().game->getGame();
        if (IPlayer* ship = game.getPlayer(0)) {
            ship->call("setPosition", boost::any(vesk::vector4(-170, 0, 0, 1)));
            ship->call("setInvincible", boost::any(600));
        }
        auto* stage = find<stage3::Stage>(game);
        if (!stage || !stage->getScene())
            continue;
        const Shot& s = shots[next];
        if (stage->getSceneIndex() != s.scene || stage->getScene()->getFrame() < s.frame)
            continue;
        app_->draw();
        vesk::test::keepPicture(vesk::test::readBackBuffer(), "render-shots", std::string("live-stage3-") + s.name);
        ++next;
    }
    EXPECT_EQ(next, std::size(shots));
}

} // namespace
} // namespace trenzel
