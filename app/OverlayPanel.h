#pragma once
// What the pause and the continue screens share: a darkening that opens and closes in a few
// tens of milliseconds of real time over the game screen, which stands still meanwhile, and the
// three buttons, the last of which asks before it leaves the game.

#include <cstdint>

#include "sgui/Panel.h"

namespace trenzel {

class OverlayPanel : public sgui::Panel {
public:
    static constexpr int firstButton = 174;   // "resume" or "continue"
    static constexpr int configButton = 175;
    static constexpr int exitButton = 176;
    static constexpr int exitConfirmation = 177;
    static constexpr float darkest = 0.4f;
    static constexpr std::uint32_t closingMilliseconds = 50;

    // Pauses music that is not fading and the current game.
    OverlayPanel(sgui::Window* parent, const wchar_t* firstCaption, std::uint32_t openingMilliseconds);
    // Music that is not fading plays on.
    ~OverlayPanel() override;

    // Children first, then the darkness of the moment; once the closing is over, the game goes
    // on (closed()) and the panel closes.
    void update() override;
    // The closing starts now unless it has started.
    void startClosing();
    bool isClosing() const { return closing_; }

    std::uint32_t getOpeningTime() const { return openingTime_; }
    std::uint32_t getOpeningEnd() const { return openingEnd_; }
    std::uint32_t getClosingStart() const { return closingStart_; }
    std::uint32_t getClosingEnd() const { return closingEnd_; }

protected:
    // The clicks and the confirmation's answer; each answers whether it took the event.
    bool handleCommonEvent(sgui::Event* event);
    virtual void firstClicked() = 0;
    virtual void exitConfirmed() = 0;
    // The game goes on.
    virtual void closed() = 0;

private:
    std::uint32_t openingTime_;
    std::uint32_t openingEnd_;
    std::uint32_t closingStart_ = 0;
    std::uint32_t closingEnd_ = 0;
    bool closing_ = false;
    bool finished_ = false;
};

} // namespace trenzel
