// The screens, the fades and the start-up of the application, in this process on a virtual
// display. TRENZEL_TEST_DISPLAY

#include "app/App.h"
#include "app/tests/AppFixture.h"
#include "app/tests/GameMedia.h"
#include "app/ContinuePanel.h"
#include "app/EndingWindow.h"
#include "app/FadeoutWindow.h"
#include "app/GamePanel.h"
#include "app/PausePanel.h"
#include "app/Screens.h"
#include "app/Selecter.h"
#include "app/TitlePanel.h"
#include "app/View.h"
#include "config/Config.h"
#include "input/ChatDialog.h"
#include "input/CurrentInput.h"
#include "input/IInputClient.h"
#include "input/InputClientLocal.h"
#include "input/ScreenControl.h"
#include "render/TitleBackground.h"
#include "sgui/Button.h"
#include "sgui/Clock.h"
#include "sgui/Edit.h"
#include "sgui/ConfirmDialog.h"
#include "sgui/Label.h"
#include "sgui/MessageDialog.h"
#include "sgui/tests/SanitizerSuppressions.h"
#include "world/Game.h"
#include "world/Services.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Drives the application through its screens and checks what is left after every move: title,
// fade, game, pause, continue, ending and back. A test starts the application, feeds it keys, SDL
// events or clicks, steps it with update() or updateUntil(), and reads the outcome from screens(),
// the Services getters and the current input client. All of that is state of the process, so an
// opener, loader or set of hooks put in by one test must not stay for the next. Delays in
// milliseconds are made by adding to ticks_, delays in frames by counting updates.
extern "C" const char* __asan_default_options()
{
    // AddressSanitizer's runtime finds the function by its C name and reads these options as it
    // starts, before main(). A build without the sanitizer never calls it.
    return "detect_leaks=0";
}

namespace trenzel {
namespace {

// Counts the ships a game asks for (it gets none, so the single player is dead from the start).
class CountingHooks : public WindowedGameHooks {
public:
    IPlayer* createShip(Game&, int, const std::string&, const vesk::Ref<IInput>&) override
    {
        ++ships;
        return nullptr;
    }
    // Goes up with each request, also the one made by "continue": 1 after the game has started, 2
    // after the respawn.
    int ships = 0;
};

// An application in a fresh working directory with the game's media and the given "config".
// The toolkit's clock is the test's.
class ScreensTest : public test::AppFixture {
protected:
    // The opener and the loader may be lambdas that hold references to locals of the test body.
    // Those locals are gone by now, so a call from the next test would write into dead storage.
    void TearDown() override
    {
        AppFixture::TearDown();
        setDialogOpener(DialogSlot::Config, nullptr);
        setReplayLoader(nullptr);
    }

    static const sgui::Window* caption(const sgui::Window* panel, const std::wstring& text)
    {
        for (const sgui::Window* child : panel->getChildren())
            if (child->getText() == text)
                return child;
        return nullptr;
    }

    // Outlives the games of the test.
    CountingHooks hooks_;
};

TEST_F(ScreensTest, StartsIntoTheTitleWithItsServicesInPlace)
{
    start();
    TitlePanel* title = screens().title;
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getParent(), app_->getView());
    EXPECT_EQ(title->getSize(), sgui::Point(640, 480));
    struct Expected {
        int id;
        const wchar_t* caption;
        float y;
    };
    // An x of 260 centres a 120 wide button on the 640 wide panel: (640 - 120) / 2. The buttons
    // stand 40 apart, and their order on the screen is not the order of their ids.
    for (const Expected& e : {Expected{101, L"start", 300}, Expected{130, L"record", 340},
                              Expected{103, L"config", 380}, Expected{100, L"exit", 420}}) {
        const sgui::Window* button = title->findChild(e.id);
        ASSERT_NE(button, nullptr) << e.id;
        EXPECT_EQ(button->getText(), e.caption);
        EXPECT_EQ(button->getPosition(), sgui::Point(260, e.y));
        EXPECT_EQ(button->getSize(), sgui::Point(120, 20));
    }
    bool version = false;
    // Every label overwrites the result, so the last one among the children decides. rfind() with
    // position 0 is a "starts with" test. The prefix has 12 characters, so a size above 14 asks
    // for at least three more behind it.
    for (const sgui::Window* child : title->getChildren())
        if (dynamic_cast<const sgui::Label*>(child))
            version = child->getText().rfind(L"version 1.09", 0) == 0 && child->getText().size() > 14;
    EXPECT_TRUE(version) << "no \"version 1.09\" with a credit line";
    // The background took its first step at once.
    EXPECT_EQ(title->getBackground()->getFrame(), 1);

    EXPECT_NE(Selecter::instance(), nullptr);
    // Compares addresses: the service has to be the application's own Config, not a copy whose
    // changes would never be saved.
    EXPECT_EQ(Services::getConfig(), &app_->getConfig());
    EXPECT_NE(Services::getResource(), nullptr);
    EXPECT_NE(Services::getMessageServer(), nullptr);
    EXPECT_NE(Services::getGameHooks(), nullptr);
    EXPECT_TRUE(Services::hasGraphics());
    EXPECT_NE(getScreenControl(), nullptr);
    // Windows made after start-up take the darker default.
    EXPECT_FLOAT_EQ(app_->getBackgroundColor().a, 0.8f);

    // Ends the application inside the test, so that the getters can be checked afterwards. A
    // pointer left in place here would lead later code to an object of an application that has
    // ended.
    quit();
    EXPECT_EQ(screens().title, nullptr);
    EXPECT_EQ(Services::getConfig(), nullptr);
    EXPECT_EQ(Services::getResource(), nullptr);
    EXPECT_EQ(Services::getMessageServer(), nullptr);
    EXPECT_EQ(Services::getGameHooks(), nullptr);
    EXPECT_FALSE(Services::hasGraphics());
    EXPECT_EQ(getScreenControl(), nullptr);
}

TEST_F(ScreensTest, ASecondTitleScreenIsRefused)
{
    start();
    TitlePanel* title = screens().title;
    try {
        // The constructor throws, so the new expression frees its memory itself and there is
        // nothing to delete.
        new TitlePanel(app_->getView());
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "TitlePanel::TitlePanel()");
    }
    // The failed constructor must neither replace nor clear the entry of the first title.
    // openTitle(), in contrast to the constructor, accepts an open title quietly and leaves it
    // alone.
    EXPECT_EQ(screens().title, title);
    openTitle(app_->getView());
    EXPECT_EQ(screens().title, title);
}

// The arrow keys move the cursor around the column of buttons, past either end and to the
// ends of the row; the first button key clicks.
TEST_F(ScreensTest, TheKeyboardReachesEveryTitleButton)
{
    start();
    TitlePanel* title = screens().title;
    Selecter* cursor = Selecter::instance();
    update();
    ASSERT_EQ(cursor->getCurrentPanel(), title);
    // -1 stands for "nothing selected", so that a missing selection shows up as a failed
    // comparison instead of a null access.
    auto selected = [&] { return cursor->getSelected() ? cursor->getSelected()->getID() : -1; };
    ASSERT_EQ(selected(), TitlePanel::startButton);

    // From top to bottom the column is start, record, config, exit. The cursor begins on start, so
    // four presses of Down visit the other three and then wrap from exit to start.
    const int column[] = {TitlePanel::recordButton, TitlePanel::configButton, TitlePanel::exitButton,
                          TitlePanel::startButton};
    for (int id : column) {
        hold(SDLK_DOWN);
        EXPECT_EQ(selected(), id);
    }
    hold(SDLK_UP);
    EXPECT_EQ(selected(), TitlePanel::exitButton);
    // The buttons have no neighbours at their sides, so Right and Left go to the ends of the
    // column: from exit to start, and from start back to exit.
    hold(SDLK_RIGHT);
    EXPECT_EQ(selected(), TitlePanel::startButton);
    hold(SDLK_LEFT);
    EXPECT_EQ(selected(), TitlePanel::exitButton);

    // "config" opens the dialog its part installs; the cursor goes into it, and back onto the
    // title once it is closed.
    sgui::MessageDialog* dialog = nullptr;
    // The opener runs on each real opening and stores its new dialog in the local variable, which
    // is how the test notices that it was called.
    setDialogOpener(DialogSlot::Config, [&](sgui::Window* parent) {
        dialog = new sgui::MessageDialog(parent, sgui::Point(200, 150), sgui::Point(240, 160), L"config", L"");
        return dialog;
    });
    // The cursor is still on exit from the last step, and config is the button above it.
    hold(SDLK_UP);
    ASSERT_EQ(selected(), TitlePanel::configButton);
    hold(SDLK_z);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(getDialog(DialogSlot::Config), dialog);
    update();
    EXPECT_EQ(cursor->getCurrentPanel(), dialog);
    // A second click while it is open opens no second one.
    sgui::MessageDialog* first = dialog;
    // The dialog that is already open comes back. Had the opener run again, it would have returned
    // a new object, which could not equal the pointer saved before the call.
    EXPECT_EQ(openDialog(DialogSlot::Config, title), first);
    cursor->setSelected(first->getOKButton());
    hold(SDLK_z);
    update();
    EXPECT_EQ(getDialog(DialogSlot::Config), nullptr);
    EXPECT_EQ(cursor->getCurrentPanel(), title);
    ASSERT_NE(cursor->getSelected(), nullptr);
    // Only the panel is checked: which of the title's buttons gets the cursor back is left open.
    EXPECT_EQ(cursor->getSelected()->getParent(), title);

    // "exit" fades out.
    cursor->setSelected(title->findChild(TitlePanel::exitButton));
    hold(SDLK_z);
    // A dynamic_cast of null gives null, so this one check fails both for a missing fade and for a
    // fade of another kind.
    EXPECT_NE(dynamic_cast<FadeToExitPanel*>(screens().fade), nullptr);
}

TEST_F(ScreensTest, F10OpensAndClosesTheConfigurationDialog)
{
    start();
    setDialogOpener(DialogSlot::Config, [](sgui::Window* parent) {
        return new sgui::MessageDialog(parent, sgui::Point(200, 150), sgui::Point(240, 160), L"config", L"");
    });
    // The same key does both: the first press opens the dialog on the title, the second closes it
    // and empties its slot.
    tap(SDLK_F10);
    ASSERT_NE(getDialog(DialogSlot::Config), nullptr);
    EXPECT_EQ(getDialog(DialogSlot::Config)->getParent(), screens().title);
    tap(SDLK_F10);
    EXPECT_EQ(getDialog(DialogSlot::Config), nullptr);
}

TEST_F(ScreensTest, EscapeFadesOutQuitsAndWritesTheSettings)
{
    start("shader=0\nbgm_volume=33\n");
    tap(SDLK_ESCAPE);
    FadeoutWindow* fade = screens().fade;
    ASSERT_NE(dynamic_cast<FadeToExitPanel*>(fade), nullptr);
    EXPECT_EQ(fade->getParent(), screens().title);
    EXPECT_FLOAT_EQ(fade->getDrawOrder(), 1.5f);
    // A second Escape while fading changes nothing.
    tap(SDLK_ESCAPE);
    EXPECT_EQ(screens().fade, fade);
    // Counting starts only after both key presses, with the fade already under way, so the range
    // reaches a little below the 60 updates of a whole fade.
    const int frames = updateUntil([&] { return app_->isQuitting(); });
    EXPECT_GE(frames, 57);
    EXPECT_LE(frames, 60);
    const std::string saved = quit();
    // The line breaks on both sides make this match a whole line, so neither a longer key nor a
    // longer value such as 330 can pass.
    EXPECT_NE(saved.find("\nbgm_volume=33\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\nshader=0\n"), std::string::npos) << saved;
}

TEST_F(ScreensTest, AGameFadesInOverSixtyFramesOnce)
{
    start();
    GameSettings settings;
    // A recognisable seed, looked for again in the running game to show that the settings survive
    // the fade.
    settings.seed = 4711;
    startGame(settings);
    FadeoutWindow* fade = screens().fade;
    ASSERT_NE(dynamic_cast<FadeToGameWindow*>(fade), nullptr);
    // Two quick starts make one fade.
    startGame(settings);
    int fades = 0;
    // Counts the windows themselves, since screens().fade holds one pointer and would not reveal a
    // second fade beside it.
    for (const sgui::Window* child : screens().title->getChildren())
        fades += dynamic_cast<const FadeoutWindow*>(child) != nullptr;
    EXPECT_EQ(fades, 1);
    EXPECT_EQ(screens().fade, fade);

    const int frames = updateUntil([] { return screens().game != nullptr; });
    EXPECT_GE(frames, 59);
    EXPECT_LE(frames, 61);
    EXPECT_EQ(screens().title, nullptr);
    auto* game = dynamic_cast<Game*>(getCurrentGame());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(screens().game->getGame(), game);
    EXPECT_EQ(game->getSettings().seed, 4711);
    // The settings name no replay, so the game is played from local input.
    EXPECT_NE(dynamic_cast<InputClientLocal*>(getInputClient().get()), nullptr);
    // The fade outlives the title by a moment; two updates later it has to be gone and the game
    // has to be stepping.
    update(2);
    EXPECT_EQ(screens().fade, nullptr);
    EXPECT_GT(game->getFrame(), 0);
    // Nothing starts over a running game.
    startGame(settings);
    EXPECT_EQ(screens().fade, nullptr);
}

// Focus lost, the window iconified or Escape: the game stands still under the pause screen until
// "resume" has closed it, 50 ms later.
TEST_F(ScreensTest, PausesAndResumesOverFiftyMilliseconds)
{
    start();
    enterGame();
    struct Case {
        const char* what;
        Uint8 state;
    };
    // A state of 0 is no SDL flag here but marks the case that uses the key. Each turn ends with
    // the game running again, which the next one needs to start from.
    for (const Case& c : {Case{"focus", SDL_APPINPUTFOCUS}, Case{"iconified", SDL_APPACTIVE}, Case{"escape", 0}}) {
        SCOPED_TRACE(c.what);
        if (c.state) {
            SDL_Event event = {};
            event.type = SDL_ACTIVEEVENT;
            // In SDL's active event a gain of 0 means lost, and the state says what was lost: the
            // input focus or the visible window.
            event.active.gain = 0;
            event.active.state = c.state;
            ASSERT_EQ(SDL_PushEvent(&event), 0);
            update();
        } else {
            tap(SDLK_ESCAPE);
        }
        PausePanel* pause = screens().pause;
        ASSERT_NE(pause, nullptr);
        EXPECT_EQ(pause->getParent(), screens().game);
        Game* game = screens().game->getGame();
        EXPECT_TRUE(game->isPaused());
        const int frame = game->getFrame();
        update(3);
        EXPECT_EQ(game->getFrame(), frame);
        // Half way into the opening, half as dark.
        ticks_ += 25;
        update();
        // The darkness grows evenly to 0.4 over 50 ms, so after 25 ms it is 0.4 * 25 / 50 = 0.2.
        EXPECT_NEAR(pause->getBackgroundColor().a, 0.2f, 0.01f);
        // Now 125 ms in, far past the end of the opening: the value has to stop at 0.4 instead of
        // growing on.
        ticks_ += 100;
        update();
        EXPECT_FLOAT_EQ(pause->getBackgroundColor().a, 0.4f);
        // Pausing again changes nothing.
        openPause();
        EXPECT_EQ(screens().pause, pause);

        click(pause, OverlayPanel::firstButton);
        update();
        ASSERT_TRUE(pause->isClosing());
        // 49 ms and then 2 more fall on either side of the 50 ms. Until that moment the closing
        // screen still exists and still holds the game, so no step is played under it.
        ticks_ += 49;
        update();
        EXPECT_EQ(screens().pause, pause);
        EXPECT_TRUE(game->isPaused());
        ticks_ += 2;
        update();
        EXPECT_EQ(screens().pause, nullptr);
        EXPECT_FALSE(game->isPaused());
        update(2);
        EXPECT_GT(game->getFrame(), frame);
    }
}

// The single player, without a ship, is dead from the first step: 150 steps later the continue
// screen opens, and "continue" brings a ship back.
TEST_F(ScreensTest, TheContinueScreenRespawns)
{
    start();
    // This has to come after start(), which puts in the application's own hooks, and before the
    // game begins, since the game asks for its ship right then.
    Services::setGameHooks(&hooks_);
    enterGame();
    ASSERT_EQ(hooks_.ships, 1);
    ASSERT_GT(updateUntil([] { return screens().continueScreen != nullptr; }), 0);
    ContinuePanel* screen = screens().continueScreen;
    Game* game = screens().game->getGame();
    // An exact frame can be expected because the opening screen pauses the game at once, however
    // many updates follow.
    EXPECT_EQ(game->getFrame(), Game::continueFrames);
    EXPECT_TRUE(game->isPaused());
    // The continue is already counted when the screen opens, before the player has chosen
    // anything.
    EXPECT_EQ(game->getPlayerRecords()[0].continues, 1);
    EXPECT_EQ(screen->findChild(OverlayPanel::firstButton)->getText(), L"continue");
    // The continue screen ignores Escape; the game panel's "pause" finds it open.
    tap(SDLK_ESCAPE);
    EXPECT_EQ(screens().pause, nullptr);
    EXPECT_EQ(screens().continueScreen, screen);

    click(screen, OverlayPanel::firstButton);
    update();
    // Just past the 50 ms an overlay takes to close; the game resumes and the ship is requested
    // only then.
    ticks_ += 51;
    update();
    EXPECT_EQ(screens().continueScreen, nullptr);
    EXPECT_FALSE(game->isPaused());
    EXPECT_EQ(hooks_.ships, 2);
}

// "exit" asks first; a yes ends the game (the pause screen through the input client, the
// continue screen directly) and fades back to the title.
TEST_F(ScreensTest, ExitWithConfirmationFadesToTheTitle)
{
    // Each turn goes through a whole life of the application, from start() to quit(), in a working
    // directory of its own.
    for (bool fromPause : {true, false}) {
        SCOPED_TRACE(fromPause ? "pause" : "continue");
        start();
        Services::setGameHooks(&hooks_);
        enterGame();
        sgui::Window* overlay = nullptr;
        if (fromPause) {
            tap(SDLK_ESCAPE);
            overlay = screens().pause;
        } else {
            // The result needs no check here: if the screen never opens, the overlay is null and
            // the assertion below stops the test.
            updateUntil([] { return screens().continueScreen != nullptr; });
            overlay = screens().continueScreen;
        }
        ASSERT_NE(overlay, nullptr);
        click(overlay, OverlayPanel::exitButton);
        update();
        sgui::ConfirmDialog* confirm = nullptr;
        for (sgui::Window* child : overlay->getChildren())
            if (auto* c = dynamic_cast<sgui::ConfirmDialog*>(child))
                confirm = c;
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->getID(), OverlayPanel::exitConfirmation);
        EXPECT_EQ(confirm->getText(), L"exit");
        EXPECT_EQ(confirm->getPosition(), sgui::Point(200, 200));
        EXPECT_EQ(confirm->getSize(), sgui::Point(240, 160));
        EXPECT_EQ(confirm->getMessageLabel()->getText(), L"タイトル画面に戻ります。\nよろしいですか？");
        confirm->getOKButton()->click();
        update(2);
        ASSERT_NE(dynamic_cast<FadeToTitleWindow*>(screens().fade), nullptr);
        // The two updates above may have used up part of the 60 of the fade, so the bound is
        // lower. It still rules out a jump to the title without a fade.
        EXPECT_GT(updateUntil([] { return screens().title != nullptr; }), 55);
        EXPECT_EQ(screens().game, nullptr);
        EXPECT_EQ(getCurrentGame(), nullptr);
        EXPECT_EQ(getInputClient(), nullptr);
        update(2);
        EXPECT_EQ(screens().fade, nullptr);
        Services::setGameHooks(nullptr);
        // TearDown() runs once, after the loop, so each turn has to clear up by itself before the
        // next start().
        quit();
        // Step out of the directory before deleting it; otherwise the process would be left with a
        // working directory that no longer exists.
        fs::current_path(before_);
        fs::remove_all(dir_);
        dir_.clear();
    }
}

TEST_F(ScreensTest, CancellingTheExitKeepsTheGame)
{
    start();
    enterGame();
    tap(SDLK_ESCAPE);
    PausePanel* pause = screens().pause;
    ASSERT_NE(pause, nullptr);
    click(pause, OverlayPanel::exitButton);
    update();
    sgui::ConfirmDialog* confirm = nullptr;
    for (sgui::Window* child : pause->getChildren())
        if (auto* c = dynamic_cast<sgui::ConfirmDialog*>(child))
            confirm = c;
    ASSERT_NE(confirm, nullptr);
    confirm->getCancelButton()->click();
    // Longer than the 60 updates of a fade. A fade started by mistake would be over by now and the
    // game gone, so the two checks below together show that none ran.
    update(70);
    EXPECT_EQ(screens().fade, nullptr);
    EXPECT_NE(screens().game, nullptr);
    EXPECT_EQ(screens().pause, pause);
}

// A game that cannot start leaves the title as it was and says why.
TEST_F(ScreensTest, AGameThatCannotStartShowsTheErrorAndTheTitleStays)
{
    struct Case {
        const char* name;
        // An empty path means an ordinary game, without a replay to load.
        std::string replayPath;
        // With a throwing loader the text comes from the loader. Without one the path is really
        // looked up, and the fresh directory has no such record.
        bool loaderThrows;
        // A Game made directly, with no panel around it, is enough to make the constructor of the
        // next one throw.
        bool gameExists;
        // The same message twice: as bytes for standard error, and as wide characters for the
        // dialog.
        std::string text;
        std::wstring shown;
    };
    const Case cases[] = {
        {"a missing record", "record/1.dat", false, false, "リプレイデータを開けませんでした。",
         L"リプレイデータを開けませんでした。"},
        {"broken record", "record/1.dat", true, false, "記録ファイルが壊れています", L"記録ファイルが壊れています"},
        {"a game exists", "", false, true, "Game::Game()", L"Game::Game()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        if (c.loaderThrows)
            setReplayLoader([](GameSettings&) { throw std::runtime_error("記録ファイルが壊れています"); });
        std::unique_ptr<Game> blocker;
        if (c.gameExists)
            blocker = std::make_unique<Game>(GameSettings());
        TitlePanel* title = screens().title;
        GameSettings settings;
        settings.replayPath = c.replayPath;
        startGame(settings);
        testing::internal::CaptureStderr();
        // The record is loaded and the game made only when the fade of 60 updates is over, so the
        // error appears in here and not in startGame().
        update(62);
        const std::string err = testing::internal::GetCapturedStderr();
        // An exact comparison: the message goes out once, without a line break, and nothing else
        // may be written during these updates.
        EXPECT_EQ(err, c.text);

        // The very same object, not a new title opened after the failure.
        EXPECT_EQ(screens().title, title);
        EXPECT_EQ(screens().game, nullptr);
        EXPECT_EQ(screens().fade, nullptr);
        // A client left behind by the failed start would still count as the current input on the
        // title.
        EXPECT_EQ(getInputClient(), nullptr);
        sgui::MessageDialog* dialog = nullptr;
        // The dialog hangs on the view itself, not on the title.
        for (sgui::Window* child : app_->getView()->getChildren())
            if (auto* d = dynamic_cast<sgui::MessageDialog*>(child))
                dialog = d;
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getText(), L"exception caught");
        EXPECT_EQ(dialog->getMessageLabel()->getText(), c.shown);
        // Centred on the 640 by 480 screen: (640 - 400) / 2 = 120 and (480 - 300) / 2 = 90.
        EXPECT_EQ(dialog->getPosition(), sgui::Point(120, 90));
        EXPECT_EQ(dialog->getSize(), sgui::Point(400, 300));
        // The next start may try again.
        blocker.reset();
        // An error must not block the next start, even with its dialog still open. The fade's
        // appearance is enough; it is not played to the end.
        startGame(GameSettings());
        EXPECT_NE(screens().fade, nullptr);

        setReplayLoader(nullptr);
        quit();
        fs::current_path(before_);
        fs::remove_all(dir_);
        dir_.clear();
    }
}

TEST_F(ScreensTest, ErrorDialogWritesTheMessageToStandardError)
{
    start();
    testing::internal::CaptureStderr();
    showErrorDialog("Game::Game()");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Game::Game()");
}

// A record downloaded from the ranking is deleted once it is loaded.
TEST_F(ScreensTest, ADownloadedRecordIsDeletedOnceLoaded)
{
    start();
    fs::create_directory("record");
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before anything loads it.
    std::ofstream("record/ranking.tmp") << "record";
    bool loaded = false;
    setReplayLoader([&](GameSettings& s) {
        // Taken while the loader runs. Together with the check after the start, it pins the
        // deletion to the time after loading; an ordinary record such as "record/5.dat" stays.
        loaded = fs::exists("record/ranking.tmp");
        // The loader changes the settings the game is then made from, which is how a record brings
        // its own seed.
        s.seed = 99;
        // For a replay the loader also has to provide the input client, as no local one was asked
        // for.
        setInputClient(std::make_shared<InputClientLocal>("replay"));
    });
    GameSettings settings;
    settings.replayPath = "record/ranking.tmp";
    startGame(settings);
    ASSERT_GT(updateUntil([] { return screens().game != nullptr; }), 0);
    EXPECT_TRUE(loaded);
    EXPECT_FALSE(fs::exists("record/ranking.tmp"));
    EXPECT_EQ(screens().game->getGame()->getSettings().seed, 99);
}

// After the last stage: the darkening over 180 updates, the three lines typing out one
// character an update from 30, 100 and 200 updates on, and the way back to the title at 320.
TEST_F(ScreensTest, TheEndingTypesOutAndReturnsToTheTitleAtUpdate320)
{
    start();
    enterGame();
    Game* game = screens().game->getGame();
    // The test's game has no ship: keep the continue screen away.
    game->setPaused(true);
    // Goes through the hooks of the application, the way the world reaches the screens.
    Services::getGameHooks()->openEnding(*game);
    EndingWindow* ending = nullptr;
    for (sgui::Window* child : screens().game->getChildren())
        if (auto* e = dynamic_cast<EndingWindow*>(child))
            ending = e;
    ASSERT_NE(ending, nullptr);
    EXPECT_FLOAT_EQ(ending->getDrawOrder(), 1.5f);
    // The counter stands still during the darkening and reaches 1 only after it, so all later
    // numbers are counted from there and not from the opening.
    const int fade = updateUntil([&] { return ending->getCounter() == 1; });
    EXPECT_GE(fade, 180);
    EXPECT_LE(fade, 181);

    const std::wstring first = L"an unhandled exception occurred.";
    const std::wstring second = L"the program will be terminated.";
    const std::wstring third = L"the end.";
    // The first line starts at 30, so at 35 it shows 35 - 30 = 5 characters, while the second has
    // not begun.
    updateUntil([&] { return ending->getCounter() == 35; });
    EXPECT_EQ(ending->getShownText(0), first.substr(0, 5));
    EXPECT_EQ(ending->getShownText(1), L"");
    // The first line has 32 characters and is complete at 62, well before the second begins at
    // 100. At 105 the second shows 5.
    updateUntil([&] { return ending->getCounter() == 105; });
    EXPECT_EQ(ending->getShownText(0), first);
    EXPECT_EQ(ending->getShownText(1), second.substr(0, 5));
    // The last update before the end: the second line, with 31 characters, was complete at 131 and
    // the third, with 8, at 208. The fade must not have started yet.
    updateUntil([&] { return ending->getCounter() == 319; });
    EXPECT_EQ(ending->getShownText(1), second);
    EXPECT_EQ(ending->getShownText(2), third);
    EXPECT_EQ(screens().fade, nullptr);
    update();
    EXPECT_EQ(ending->getCounter(), EndingWindow::endUpdate);
    EXPECT_NE(dynamic_cast<FadeToTitleWindow*>(screens().fade), nullptr);
    EXPECT_GT(updateUntil([] { return screens().title != nullptr; }), 0);
    EXPECT_EQ(screens().game, nullptr);
}

// The chat lives on the title or, without one, the game screen; it closes with the game.
TEST_F(ScreensTest, TheChatFollowsTheScreens)
{
    start();
    openChat();
    ChatDialog* chat = ChatDialog::instance();
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->getParent(), screens().title);
    enterGame();
    // The same object under a new parent: the chat moves over when the screens change, rather than
    // being closed and opened again.
    EXPECT_EQ(ChatDialog::instance(), chat);
    EXPECT_EQ(chat->getParent(), screens().game);
    // The cursor keeps out of it.
    EXPECT_NE(Selecter::instance()->getCurrentPanel(), chat);

    fadeToTitle();
    ASSERT_GT(updateUntil([] { return screens().title != nullptr; }), 0);
    update(2);
    EXPECT_EQ(ChatDialog::instance(), nullptr);

    enterGame();
    // In the game, Return opens the chat, and after an update its input line has the focus, so
    // typing can begin without a click.
    tap(SDLK_RETURN);
    chat = ChatDialog::instance();
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->getParent(), screens().game);
    update();
    EXPECT_TRUE(chat->getEdit()->isFocused());
}

// No audio device: the game starts silent, and the volumes in "config" stay as they were.
TEST_F(ScreensTest, WithoutAnAudioDeviceItStartsSilentAndKeepsTheVolumes)
{
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // The text is copied, since setenv() may make the pointer from getenv() invalid. Afterwards
    // that pointer is only tested for null, to tell an unset variable from an empty one.
    const std::string kept = before ? before : "";
    // SDL reads the variable when it opens its audio, so it has to be set before start().
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    start("shader=0\nbgm_volume=40\nse_volume=20\nbgm=0\n");
    EXPECT_FALSE(app_->getConfig().audioAvailable());
    EXPECT_NE(screens().title, nullptr);
    enterGame();
    EXPECT_NE(screens().game, nullptr);
    // The environment is put back right after the application ends and before the checks, so that
    // even a failing one leaves the other tests their audio driver.
    const std::string saved = quit();
    if (before)
        setenv("SDL_AUDIODRIVER", kept.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    EXPECT_NE(saved.find("\nbgm_volume=40\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\nse_volume=20\n"), std::string::npos) << saved;
    // A full line again: "bgm=0" between line breaks cannot be mistaken for the line of
    // "bgm_volume".
    EXPECT_NE(saved.find("\nbgm=0\n"), std::string::npos) << saved;
}

TEST_F(ScreensTest, WithAnAudioDeviceTheFlagIsSet)
{
    start();
    // The counterpart to the silent start; it needs an audio driver that SDL can open where the
    // test runs.
    EXPECT_TRUE(app_->getConfig().audioAvailable());
}

} // namespace
} // namespace trenzel
