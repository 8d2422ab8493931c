#pragma once
// The continue screen, opened by the game when the single player has died with continues left:
// "continue" brings the ship back, "exit", once confirmed, fades back to the title.

#include "app/OverlayPanel.h"

namespace trenzel {

class ContinuePanel : public OverlayPanel {
public:
    static constexpr std::uint32_t openingMilliseconds = 120;

    // A second continue screen raises "ContinuePanel::ContinuePanel()".
    explicit ContinuePanel(sgui::Window* gameScreen);
    ~ContinuePanel() override;

    bool handleEvent(sgui::Event* event) override;
    void close() override;

protected:
    void firstClicked() override;
    void exitConfirmed() override;
    // The game goes on with the ship back at the place where it died.
    void closed() override;
};

} // namespace trenzel
