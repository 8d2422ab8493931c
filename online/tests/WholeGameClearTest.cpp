// A whole game in the running application, from the start dialog to the title again: "heavy",
// all stages, stage 5 played through (its boss broken as soon as it comes, as its clock running
// out would) and the ending typed out; its clears are saved in "flag",
// and the start dialog opened afterwards offers "excess" (and still not "future"). Stage 5's
// music plays from its start, the stages before having let go of theirs, and on through the
// last boss's warning, unfaded. The ending's
// picture goes to render-shots/ending-after-whole-game.png in the build folder for review.
// TRENZEL_TEST_DISPLAY

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/EndingWindow.h"
#include "app/GamePanel.h"
#include "app/Screens.h"
#include "app/WindowedGameHooks.h"
#include "config/ClearFlag.h"
#include "media/Audio.h"
#include "content/stage5/Scene1.h"
#include "content/stage5/Stage.h"
#include "content/tests/StageTableFixture.h"
#include "online/StartDialog.h"
#include "online/tests/StartDialogFixture.h"
#include "sgui/ToggleButton.h"
#include "sgui/tests/SanitizerSuppressions.h"
#include "vesk/tests/BackBuffer.h"
#include "world/Game.h"
#include "world/Globals.h"
#include "world/IMessageServer.h"
#include "world/Message.h"

extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

namespace trenzel {
namespace {

constexpr int heavy = 2, excess = 3, future = 4;

class WholeGameClearTest : public test::StartDialogFixture {
protected:
    // Nothing answers beside the application here: no pause between updates.
    WholeGameClearTest() : StartDialogFixture(12000) { untilPauseMs_ = 0; }

    EndingWindow* ending() const
    {
        if (!screens().game)
            return nullptr;
        for (sgui::Window* w : screens().game->getChildren())
            if (auto* e = dynamic_cast<EndingWindow*>(w))
                return e;
        return nullptr;
    }

    // The windowed program's own hooks; stages 1 to 4 are cleared at once (their tables have
    // tests of their own), stage 5 is played in full.
    test::ShortcutStages<WindowedGameHooks> hooks_;
};

TEST_F(WholeGameClearTest, AWholeGameClearedInHeavyOffersExcess)
{
    ASSERT_NO_FATAL_FAILURE(start("shader=0\nthread=1\n"));
    for (int s = 1; s <= 4; ++s)
        hooks_.firstScene_[s] = 99;
    Services::setGameHooks(&hooks_);

    StartDialog* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getModeButton(excess), nullptr);
    click(d->getModeButton(heavy));
    ASSERT_EQ(d->getSettings().stage, 0);
    click(d->getStartButton());
    ASSERT_TRUE(updateUntil([] { return screens().game != nullptr && screens().game->getGame() != nullptr; }));
    Game* game = screens().game->getGame();
    EXPECT_EQ(game->getSettings().mode, heavy);
    ASSERT_TRUE(updateUntil([&] { return game->getStage() == 5; }));
    EXPECT_EQ(hooks_.stages_, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(app_->getClearFlag().get(heavy), 0b01111);
    // Stage 5 holds its ship unhurt where a player keeps, through Scene1, the boss and the end.
    int played = 0, playing = 0, warned = 0, musicOn = 0;
    bool bossBroken = false;
    ASSERT_TRUE(updateUntil([&] {
        if (IPlayer* ship = game->getPlayer(0)) {
            ship->call("setPosition", boost::any(vesk::vector4(-170, 0, 0, 1)));
            ship->call("setInvincible", boost::any(600));
        }
        for (const auto& o : game->getObjects())
            if (auto* stage = dynamic_cast<stage5::Stage*>(o.second)) {
                if (dynamic_cast<stage5::Scene1*>(stage->getScene())) {
                    ++played;
                    playing += isMusicPlaying();
                }
                if (auto* scene = dynamic_cast<stage5::SceneBoss*>(stage->getScene());
                    scene && scene->getFrame() > 10 && scene->getFrame() < stage5::SceneBoss::bossFrame) {
                    ++warned;
                    musicOn += isMusicPlaying() && Mix_FadingMusic() == MIX_NO_FADING;
                }
                if (auto* scene = dynamic_cast<stage5::SceneBoss*>(stage->getScene());
                    scene && scene->getBoss() && !bossBroken) {
                    getMessageServer()->sendDestroy(nullptr, scene->getBoss(), DestroyMessage::NORMAL);
                    bossBroken = true;
                }
            }
        return ending() != nullptr;
    }));
    EXPECT_GT(played, 3000);
    EXPECT_GT(warned, 200);
    // A build without its music (the pieces are made only by the whole build) plays none.
    if (isAudioAvailable() && std::filesystem::exists("resource/stage5.ogg")) {
        EXPECT_EQ(playing, played);
        EXPECT_EQ(musicOn, warned);
    }
    EXPECT_GT(game->getFrame(), stage5::Scene1::lastFrame + stage5::SceneBoss::bossFrame + 700);
    EXPECT_EQ(app_->getClearFlag().get(heavy), 0b11111);

    // Dark after its fade, then the three lines; the picture once the last is out.
    EndingWindow* e = ending();
    ASSERT_TRUE(updateUntil([&] { return e->getCounter() >= EndingWindow::lineStarts[2] + 20; }));
    EXPECT_EQ(e->getShownText(2), L"the end.");
    app_->draw();
    vesk::test::keepPicture(vesk::test::readBackBuffer(), "render-shots", "ending-after-whole-game");

    // The ending ends the game and the title comes back.
    ASSERT_TRUE(updateUntil([] { return screens().game == nullptr && screens().title != nullptr; }));
    ClearFlag saved;
    saved.load();
    EXPECT_EQ(saved.get(heavy), 0b11111);
    EXPECT_EQ(saved.get(1), 0);

    d = open();
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->getModeButton(excess), nullptr);
    EXPECT_EQ(d->getModeButton(excess)->getText(), L"excess");
    EXPECT_EQ(d->getModeButton(future), nullptr);
    // Every stage of "heavy" is now offered alone.
    click(d->getModeButton(heavy));
    for (int s = 1; s <= 5; ++s)
        EXPECT_NE(d->getStageButton(s), nullptr) << s;
}

} // namespace
} // namespace trenzel
