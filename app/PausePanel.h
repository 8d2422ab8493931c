#pragma once
// The pause screen over the game screen. "resume", Escape and joystick button 9 ask the input
// client to resume (the screen closes when the message comes back, on every machine of a network
// game alike); "exit", once confirmed, ends the game.

#include "app/OverlayPanel.h"

namespace trenzel {

class PausePanel : public OverlayPanel {
public:
    static constexpr std::uint32_t openingMilliseconds = 50;
    static constexpr int resumeJoystickButton = 9;

    // A second pause screen raises "PauseDialog::PauseDialog()".
    explicit PausePanel(sgui::Window* gameScreen);
    ~PausePanel() override;

    bool handleEvent(sgui::Event* event) override;
    void close() override;

protected:
    void firstClicked() override;
    void exitConfirmed() override;
    void closed() override;
};

} // namespace trenzel
