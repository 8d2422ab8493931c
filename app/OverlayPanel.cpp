/*
 * Covers the game screen with a dimming panel and three buttons, and pauses music and game on
 * construction. update() works out the dimming from clock times and, when a closing fade has run
 * out, calls closed() and then close(). A subclass passes its events to handleCommonEvent(), which
 * calls back firstClicked() or exitConfirmed().
 */
#include "app/OverlayPanel.h"

#include <algorithm>

#include "app/Screens.h"
#include "media/Audio.h"
#include "sgui/Button.h"
#include "sgui/Clock.h"
#include "sgui/ConfirmDialog.h"
#include "sgui/DialogEvent.h"
#include "sgui/Event.h"
#include "world/IGame.h"

namespace trenzel {

OverlayPanel::OverlayPanel(sgui::Window* parent, const wchar_t* firstCaption,
                           std::uint32_t openingMilliseconds)
    : Panel(parent, sgui::Point(0, 0), sgui::Point(640, 480))
{
    setText(L"pause");
    if (isAudioAvailable())
        pauseMusic();
    backgroundColor_ = sgui::Color(0, 0, 0, 0);
    borderColor_ = backgroundColor_;
    openingTime_ = sgui::getTicks();
    openingEnd_ = openingTime_ + openingMilliseconds;
    const sgui::Point buttonSize(100, 20);
    new sgui::Button(this, sgui::Point(270, 320), buttonSize, firstCaption, firstButton);
    new sgui::Button(this, sgui::Point(270, 370), buttonSize, L"config", configButton);
    new sgui::Button(this, sgui::Point(270, 420), buttonSize, L"exit", exitButton);
    // The destructor resumes the music but not the game; unpausing is left to the subclass.
    if (IGame* game = getCurrentGame())
        game->setPaused(true);
}

OverlayPanel::~OverlayPanel()
{
    if (isAudioAvailable())
        resumeMusic();
}

void OverlayPanel::update()
{
    Panel::update();
    const std::uint32_t now = sgui::getTicks();
    const float opening = static_cast<float>(openingEnd_ - openingTime_);
    float alpha = darkest;
    // With 120 ms of opening, 30 ms in gives a quarter of the darkest value. A length of 0 skips
    // the division and starts at the darkest.
    if (opening > 0)
        alpha = std::min(darkest, darkest * static_cast<float>(now - openingTime_) / opening);
    if (closing_) {
        // Past the end the unsigned difference wraps; read as signed, 5 ms too late is -5, which
        // the clamp turns into 0.
        const float left = static_cast<float>(static_cast<std::int32_t>(closingEnd_ - now));
        // The smaller of the two ramps wins, so closing during the opening does not make the panel
        // jump darker.
        alpha = std::min(alpha, std::max(0.0f, darkest * left / static_cast<float>(closingMilliseconds)));
    }
    backgroundColor_ = sgui::Color(0, 0, 0, alpha);
    borderColor_ = backgroundColor_;
    if (closing_ && !finished_ && static_cast<std::int32_t>(now - closingEnd_) > 0) {
        // Set before the calls, so closed() runs once even if further updates arrive before the
        // panel is gone.
        finished_ = true;
        closed();
        close();
    }
}

void OverlayPanel::startClosing()
{
    if (closing_)
        return;
    closing_ = true;
    closingStart_ = sgui::getTicks();
    closingEnd_ = closingStart_ + closingMilliseconds;
}

bool OverlayPanel::handleCommonEvent(sgui::Event* event)
{
    if (event->getType() == sgui::EVENT_BUTTON_CLICK) {
        sgui::Window* source = event->getSource();
        if (!source || source->getParent() != this)
            return false;
        switch (source->getID()) {
        case firstButton:
            firstClicked();
            return true;
        case configButton:
            openDialog(DialogSlot::Config, this);
            return true;
        case exitButton:
            new sgui::ConfirmDialog(this, sgui::Point(200, 200), sgui::Point(240, 160), L"exit",
                                    L"タイトル画面に戻ります。\nよろしいですか？", exitConfirmation);
            return true;
        default:
            return false;
        }
    }
    if (event->getType() == sgui::EVENT_DIALOG_ANSWER) {
        // The dialog has left the tree by now (it closes itself as it answers).
        sgui::Window* source = event->getSource();
        if (event->getDestination() != this || !source || source->getID() != exitConfirmation)
            return false;
        // A refusal is consumed as well and leaves the panel open.
        if (static_cast<sgui::DialogEvent*>(event)->getResult())
            exitConfirmed();
        return true;
    }
    return false;
}

} // namespace trenzel
