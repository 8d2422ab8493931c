// The settings dialog in the running application on a virtual display: where it opens, the
// keyboard alone through the menu cursor, the name written at exit, and how it looks (the
// frames are kept as ConfigDialogScreensTest-*.png in the build's tests folder).
// TRENZEL_TEST_DISPLAY

#include "app/App.h"
#include "app/ContinuePanel.h"
#include "app/GamePanel.h"
#include "app/OverlayPanel.h"
#include "app/PausePanel.h"
#include "app/Screens.h"
#include "app/Selecter.h"
#include "app/TitlePanel.h"
#include "app/View.h"
#include "app/tests/AppFixture.h"
#include "app/tests/GameMedia.h"
#include "config/Config.h"
#include "config/ConfigDialog.h"
#include "sgui/Button.h"
#include "sgui/Clock.h"
#include "sgui/Edit.h"
#include "sgui/Label.h"
#include "sgui/List.h"
#include "sgui/ListItem.h"
#include "sgui/MessageDialog.h"
#include "sgui/ToggleButton.h"
#include "sgui/ToolTip.h"
#include "sgui/tests/SanitizerSuppressions.h"
#include "vesk/Bitmap.h"
#include "world/Game.h"
#include "input/GameSettings.h"
#include "world/Services.h"

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace fs = std::filesystem;

extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

namespace trenzel {
namespace {

// A game without ships: the single player is dead from the start and the continue screen
// comes.
class ShiplessHooks : public WindowedGameHooks {
public:
    IPlayer* createShip(Game&, int, const std::string&, const vesk::Ref<IInput>&) override { return nullptr; }
};

class ConfigDialogScreensTest : public test::AppFixture {
protected:
    void start(const std::string& settings = "shader=0\nshow_fps=0\nshow_obj=0\n") { AppFixture::start(settings); }

    void hold(SDLKey key)
    {
        AppFixture::hold(key);
        // Never a double click on a list.
        ticks_ += 1000;
    }

    // Moves the menu cursor with one arrow key until `target` is selected; false when it never
    // comes.
    bool steerTo(const sgui::Window* target, SDLKey key)
    {
        Selecter* cursor = Selecter::instance();
        for (int i = 0; i < 40 && cursor->getSelected() != target; ++i)
            hold(key);
        return cursor->getSelected() == target;
    }

    // The fewest arrow keys onto the window, taken as the devices read them.
    bool reach(const sgui::Window* target)
    {
        const auto way = wayTo(target);
        if (!way)
            return false;
        for (Arrow arrow : *way)
            hold(arrow == Arrow::up     ? SDLK_UP
                 : arrow == Arrow::down ? SDLK_DOWN
                 : arrow == Arrow::left ? SDLK_LEFT
                                        : SDLK_RIGHT);
        return Selecter::instance()->getSelected() == target;
    }

    // The frame as the window shows it, kept for review under the name.
    vesk::Bitmap shoot(const std::string& name)
    {
        View& view = app_->getRootView();
        view.drawWindows();
        glFinish();
        vesk::Bitmap frame(640, 480);
        std::vector<unsigned char> rgba(640 * 480 * 4);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        for (unsigned y = 0; y < 480; ++y)
            for (unsigned x = 0; x < 640; ++x) {
                const unsigned char* p = &rgba[((479 - y) * 640 + x) * 4];
                frame(x, y) = vesk::Bitmap::Pixel(p[0], p[1], p[2], 255);
            }
        frame.save((fs::path(TRENZEL_BINARY_DIR) / "tests" / ("ConfigDialogScreensTest-" + name + ".png")).string());
        return frame;
    }

    ShiplessHooks hooks_;
};

TEST_F(ConfigDialogScreensTest, OpensFromTheTitleThePauseAndTheContinueScreen)
{
    start();
    TitlePanel* title = screens().title;
    click(title, TitlePanel::configButton);
    update();
    ConfigDialog* dialog = ConfigDialog::getOpen();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParent(), title);
    EXPECT_EQ(getDialog(DialogSlot::Config), dialog);
    // It edits the application's settings.
    auto* exlight = dynamic_cast<sgui::ToggleButton*>(dialog->findChild(ConfigDialog::exlightId));
    ASSERT_NE(exlight, nullptr);
    exlight->toggle();
    update();
    EXPECT_FALSE(app_->getConfig().exlight());
    // F10 closes it and opens it again.
    tap(SDLK_F10);
    EXPECT_EQ(ConfigDialog::getOpen(), nullptr);
    update();
    tap(SDLK_F10);
    ASSERT_NE(ConfigDialog::getOpen(), nullptr);
    EXPECT_EQ(ConfigDialog::getOpen()->getParent(), title);
    ConfigDialog::getOpen()->close();
    update();

    Services::setGameHooks(&hooks_);
    enterGame();
    tap(SDLK_ESCAPE);
    PausePanel* pause = screens().pause;
    ASSERT_NE(pause, nullptr);
    click(pause, OverlayPanel::configButton);
    update();
    ASSERT_NE(ConfigDialog::getOpen(), nullptr);
    EXPECT_EQ(ConfigDialog::getOpen()->getParent(), pause);
    // "30FPS" while the game is paused: the loop follows at its next frame (the paced loop's
    // own test shows the rates).
    auto* fps30 = dynamic_cast<sgui::ToggleButton*>(ConfigDialog::getOpen()->findChild(ConfigDialog::fps30Id));
    ASSERT_NE(fps30, nullptr);
    fps30->toggle();
    update();
    EXPECT_TRUE(app_->getConfig().fps30());
    ConfigDialog::getOpen()->close();
    tap(SDLK_ESCAPE);
    ticks_ += 100;
    ASSERT_GT(updateUntil([] { return screens().pause == nullptr; }), 0);

    ASSERT_GT(updateUntil([] { return screens().continueScreen != nullptr; }), 0);
    ContinuePanel* screen = screens().continueScreen;
    click(screen, OverlayPanel::configButton);
    update();
    ASSERT_NE(ConfigDialog::getOpen(), nullptr);
    EXPECT_EQ(ConfigDialog::getOpen()->getParent(), screen);
    // Only one at a time.
    click(screen, OverlayPanel::configButton);
    update();
    int dialogs = 0;
    for (const sgui::Window* child : screen->getChildren())
        dialogs += dynamic_cast<const ConfigDialog*>(child) != nullptr;
    EXPECT_EQ(dialogs, 1);
    shoot("continue");
}

// F10, the arrows and the first button key ("z") do everything a pointer would.
TEST_F(ConfigDialogScreensTest, TheKeyboardAloneWorksTheDialog)
{
    start("shader=0\nbloom=0.500000\nresolution=640x480\nexlight=1\n");
    Config& config = app_->getConfig();
    tap(SDLK_F10);
    ConfigDialog* dialog = ConfigDialog::getOpen();
    ASSERT_NE(dialog, nullptr);
    update();
    Selecter* cursor = Selecter::instance();
    ASSERT_EQ(cursor->getCurrentPanel(), dialog);
    ASSERT_NE(cursor->getSelected(), nullptr);

    const sgui::Window* exlight = dialog->findChild(ConfigDialog::exlightId);
    ASSERT_TRUE(steerTo(exlight, SDLK_DOWN));
    hold(SDLK_z);
    EXPECT_FALSE(config.exlight());
    hold(SDLK_z);
    EXPECT_TRUE(config.exlight());

    const sgui::Window* bloomUp = dialog->findChild(ConfigDialog::bloomUpId);
    ASSERT_TRUE(steerTo(bloomUp, SDLK_LEFT) || steerTo(bloomUp, SDLK_DOWN));
    hold(SDLK_z);
    EXPECT_FLOAT_EQ(config.bloom(), 0.6f);
    EXPECT_EQ(dialog->getBloomLabel()->getText(), L"0.6");

    sgui::ListItem* item = dialog->getResolutionList()->getItem(3);
    ASSERT_TRUE(steerTo(item, SDLK_UP));
    hold(SDLK_z);
    EXPECT_EQ(config.width(), 1280);
    EXPECT_EQ(config.height(), 800);
    shoot("keyboard");

    // The title bar's close button closes it; the cursor goes back to the title.
    ASSERT_TRUE(steerTo(dialog->getCloseButton(), SDLK_UP));
    hold(SDLK_z);
    update();
    EXPECT_EQ(ConfigDialog::getOpen(), nullptr);
    EXPECT_EQ(cursor->getCurrentPanel(), screens().title);
}

// The name field by the keys alone: entered by the cursor's button, typed into while the arrows
// move nothing, left by Return.
TEST_F(ConfigDialogScreensTest, TheKeyboardAloneTypesTheName)
{
    start();
    tap(SDLK_F10);
    ConfigDialog* dialog = ConfigDialog::getOpen();
    ASSERT_NE(dialog, nullptr);
    update();
    sgui::Edit* edit = dialog->getNameEdit();
    Selecter* cursor = Selecter::instance();
    ASSERT_TRUE(reach(edit));
    ASSERT_EQ(cursor->getSelected(), edit);
    hold(SDLK_z);
    ASSERT_TRUE(edit->isFocused());
    for (int i = 0; i < 8; ++i)
        tap(SDLK_RIGHT);
    for (int i = 0; i < 8; ++i)
        tap(SDLK_BACKSPACE);
    for (char c : std::string("ann,z"))
        tap(static_cast<SDLKey>(c), static_cast<Uint16>(c));
    hold(SDLK_UP);
    EXPECT_EQ(cursor->getSelected(), edit);
    EXPECT_EQ(edit->getText(), L"ann.z");
    EXPECT_EQ(app_->getConfig().scoreName(), "ann.z");
    tap(SDLK_RETURN, 13);
    EXPECT_FALSE(edit->isFocused());
    hold(SDLK_UP);
    EXPECT_NE(cursor->getSelected(), edit);
    EXPECT_EQ(edit->getText(), L"ann.z");
}

TEST_F(ConfigDialogScreensTest, TheTypedNameIsWrittenAtExit)
{
    start();
    tap(SDLK_F10);
    ConfigDialog* dialog = ConfigDialog::getOpen();
    ASSERT_NE(dialog, nullptr);
    sgui::Edit* edit = dialog->getNameEdit();
    EXPECT_EQ(edit->getText(), L"nullpo");
    edit->focus();
    edit->setCursor(6);
    for (char c : std::string(",x,y,z,w"))
        tap(static_cast<SDLKey>(c), static_cast<Uint16>(c));
    EXPECT_EQ(edit->getText(), L"nullpo.x.y.z");
    const std::string saved = quit();
    EXPECT_NE(saved.find("\nscorename=nullpo.x.y.z\n"), std::string::npos) << saved;
}

// The checks of "シェーダ" and "頂点バッファ" ask this display; what they answer depends on it,
// but the toggle and the setting always agree, and a refusal comes with its message.
TEST_F(ConfigDialogScreensTest, TheMachineChecksAnswerForThisDisplay)
{
    start();
    tap(SDLK_F10);
    ConfigDialog* dialog = ConfigDialog::getOpen();
    ASSERT_NE(dialog, nullptr);
    const DisplayCapabilities caps = queryDisplayCapabilities();
    auto* shader = dynamic_cast<sgui::ToggleButton*>(dialog->findChild(ConfigDialog::shaderId));
    ASSERT_NE(shader, nullptr);
    shader->toggle();
    update();
    EXPECT_EQ(app_->getConfig().shader(), caps.shaderSupported);
    EXPECT_EQ(shader->getState(), caps.shaderSupported ? 1 : 0);
    const sgui::MessageDialog* message = nullptr;
    for (const sgui::Window* child : dialog->getChildren())
        message = message ? message : dynamic_cast<const sgui::MessageDialog*>(child);
    const bool expectMessage = !caps.shaderSupported || caps.bitsPerPixel != 32;
    EXPECT_EQ(message != nullptr, expectMessage);
    update();
    app_->draw();
    shoot("shader");
}

// How it looks: the dialog on the title, a tool tip, and the refusal of an option (the machine
// is the test's there).
TEST_F(ConfigDialogScreensTest, Pictures)
{
    start();
    tap(SDLK_F10);
    ConfigDialog* dialog = ConfigDialog::getOpen();
    ASSERT_NE(dialog, nullptr);
    for (int i = 0; i < 5; ++i) {
        update();
        app_->draw();
    }
    const vesk::Bitmap frame = shoot("title");
    // The dialog's dark panel lies over the title's bright logo.
    int lit = 0;
    for (unsigned y = 100; y < 200; ++y)
        for (unsigned x = 200; x < 380; ++x)
            lit += frame(x, y).r + frame(x, y).g + frame(x, y).b > 600;
    EXPECT_LT(lit, 100 * 180 / 2);

    sgui::Window* vsync = dialog->findChild(ConfigDialog::vsyncId);
    sgui::ToolTip* tip = nullptr;
    for (sgui::Window* child : vsync->getChildren())
        tip = tip ? tip : dynamic_cast<sgui::ToolTip*>(child);
    ASSERT_NE(tip, nullptr);
    tip->setPosition(sgui::Point(60, 15));
    tip->setVisible(true);
    ticks_ += 200;
    shoot("tooltip");
    tip->setVisible(false);

    dialog->close();
    update();
    ConfigDialog* refusing = new ConfigDialog(screens().title, app_->getConfig(), [] {
        return DisplayCapabilities{false, false, 16};
    });
    static_cast<sgui::ToggleButton*>(refusing->findChild(ConfigDialog::shaderId))->toggle();
    update();
    shoot("error");
}

} // namespace
} // namespace trenzel
