// Stage 2 in the windowed program, as a player sees it: a single-stage game of stage 2 started
// as the start dialog starts it, drawn by the application with the stage's background, the HUD
// and the post effects, at the main moments of both scenes and in the boss's corridor. The ship
// is kept where a player keeps and unhurt, so the game runs through. Pictures go to
// render-shots/live-stage2-*.png in the build folder for review. TRENZEL_TEST_DISPLAY

#include <string>

#include <gtest/gtest.h>

#include "app/App.h"
#include "app/GamePanel.h"
#include "app/Screens.h"
#include "app/tests/AppFixture.h"
#include "content/stage2/Stage.h"
#include "render/Stage2Background.h"
#include "sgui/tests/SanitizerSuppressions.h"
#include "vesk/tests/BackBuffer.h"
#include "world/Game.h"

extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

namespace trenzel {
namespace {

class WindowedStage2 : public test::AppFixture {};

template <class T>
T* find(Game& game)
{
    for (const auto& entry : game.getObjects())
        if (auto* o = dynamic_cast<T*>(entry.second); o && !o->isKilled())
            return o;
    return nullptr;
}

TEST_F(WindowedStage2, TheStageAsAPlayerSeesIt)
{
    start("thread=1\n");
    GameSettings settings;
    settings.mode = 1;
    settings.stage = 2;
    settings.seed = 5;
    startGame(settings);
    struct Shot {
        int scene, frame;
        const char* name;
    };
    const Shot shots[] = {
        {1, 240, "scene1"}, {1, 720, "scene1-shells"}, {2, 1900, "scene2-fighters"}, {2, 3250, "scene2-nests"},
        {2, 3900, "scene2-gravity"}, {2, 4560, "scene2-turtle"}, {2, 5300, "scene2-corridor"},
        {2, 7280, "scene2-heavy"}, {3, 1000, "boss"},
    };
    std::size_t next = 0;
    bool background = false;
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
        auto* stage = find<stage2::Stage>(game);
        if (!stage || !stage->getScene())
            continue;
        background = background || stage->getBackground() != nullptr;
        const Shot& s = shots[next];
        if (stage->getSceneIndex() != s.scene || stage->getScene()->getFrame() < s.frame)
            continue;
        app_->draw();
        vesk::test::keepPicture(vesk::test::readBackBuffer(), "render-shots", std::string("live-stage2-") + s.name);
        ++next;
    }
    EXPECT_EQ(next, std::size(shots));
    EXPECT_TRUE(background);
}

} // namespace
} // namespace trenzel
