/*
 * Darkens a panel step by step and then changes the screen: the base's update() raises the alpha
 * of a black background and calls the derived finish() once it passes 1. The base constructor
 * registers the window in screens().fade, which admits one fade at a time, and close() or the
 * destructor gives the slot up. Derived constructors start fading the music out, and each finish()
 * ends that music fade before it does anything else.
 */
#include "app/FadeoutWindow.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>

#include "app/Screens.h"
#include "config/Config.h"
#include "input/CurrentInput.h"
#include "input/InputClientLocal.h"
#include "media/Audio.h"
#include "sgui/App.h"
#include "sgui/Drawing.h"
#include "sgui/OpenSlot.h"
#include "sgui/View.h"
#include "vesk/Object.h"
#include "world/Game.h"
#include "world/Services.h"

namespace trenzel {

namespace {

// Shorter than the picture's fade: 60 updates at 60 a second take 1000 ms, so the music is out
// about 100 ms earlier.
constexpr int musicFadeMilliseconds = 900;
const char* const rankingRecord = "record/ranking.tmp";

sgui::Window* rootView()
{
    sgui::App* app = sgui::App::instance();
    return app ? app->getView() : nullptr;
}

} // namespace

FadeoutWindow::FadeoutWindow(sgui::Window* panel)
    : Window(panel, sgui::Point(0, 0), panel ? panel->getSize() : sgui::Point(640, 480))
{
    sgui::requireVacant(screens().fade, "FadeWindow::FadeWindow()");
    screens().fade = this;
    drawOrder_ = fadeDrawOrder;
    backgroundColor_ = sgui::Color(0, 0, 0, 0);
    if (isMusicPaused())
        resumeMusic();
}

FadeoutWindow::~FadeoutWindow()
{
    sgui::leaveSlot(screens().fade, this);
}

void FadeoutWindow::close()
{
    sgui::leaveSlot(screens().fade, this);
    Window::close();
}

void FadeoutWindow::update()
{
    Window::update();
    // Each update adds 1/60. The test is strictly above 1, so finish() comes at about update 61,
    // or one earlier if the float sum rounds up.
    backgroundColor_.a += 1.0f / static_cast<float>(length_);
    if (backgroundColor_.a > 1)
        finish();
}

void FadeoutWindow::draw()
{
    sgui::setColor(backgroundColor_);
    // Rect takes right, left, top, bottom.
    sgui::fillRect(sgui::Rect(getWidth() + 1, 0, -1, getHeight() + 1));
    sgui::setColor(sgui::Color(1, 1, 1, 1));
}

void FadeoutWindow::fadeOutMusic()
{
    if (isAudioAvailable())
        trenzel::fadeOutMusic(musicFadeMilliseconds);
}

void FadeoutWindow::stopFadingMusic()
{
    // The qualifier selects the audio function; the bare name would be this member, calling itself
    // without end.
    if (isAudioAvailable())
        trenzel::stopFadingMusic();
}

FadeToGameWindow::FadeToGameWindow(sgui::Window* title, const GameSettings& settings)
    : FadeoutWindow(title), settings_(settings)
{
    fadeOutMusic();
}

void FadeToGameWindow::finish()
{
    stopFadingMusic();
    // A client made here goes again when the game cannot start, so that the next start does
    // not find a stale replay (or a spare local) client.
    bool madeClient = false;
    try {
        GameSettings settings = settings_;
        if (!settings.replayPath.empty()) {
            const ReplayLoader& load = getReplayLoader();
            if (!load)
                throw std::runtime_error("loadReplay(): replays cannot be played");
            // Set before the call, so that a client installed by a load that then throws is
            // removed as well.
            madeClient = true;
            load(settings);
            if (settings.replayPath == rankingRecord)
                std::remove(rankingRecord);
        } else if (!getInputClient()) {
            // Reached only when no client is set. One that exists already is kept, and also
            // survives a failure, since madeClient stays false.
            Config* config = Services::getConfig();
            madeClient = true;
            setInputClient(std::make_shared<InputClientLocal>(config ? config->scoreName() : std::string()));
        }
        vesk::Ref<Game> game(new Game(settings));
        openGame(rootView(), game.get());
        // Last, once the game screen is open: this fade is a child of the title and closes with
        // it.
        getParent()->close();
    } catch (const std::exception& e) {
        if (madeClient)
            setInputClient(nullptr);
        close();
        showErrorDialog(e.what());
    }
}

FadeToTitleWindow::FadeToTitleWindow(sgui::Window* game) : FadeoutWindow(game) { fadeOutMusic(); }

void FadeToTitleWindow::finish()
{
    stopFadingMusic();
    // Closing the game screen releases the game before the title opens. The title goes under the
    // root view, as this parent is on its way out.
    getParent()->close();
    openTitle(rootView());
}

FadeToExitPanel::FadeToExitPanel(sgui::Window* title) : FadeoutWindow(title) { fadeOutMusic(); }

void FadeToExitPanel::finish()
{
    stopFadingMusic();
    if (sgui::App* app = sgui::App::instance())
        app->quit();
}

} // namespace trenzel
