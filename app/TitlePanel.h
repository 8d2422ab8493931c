#pragma once
// The title screen: the animated background, the logo, the four buttons and the version.

#include "sgui/Panel.h"
#include "world/Message.h"

namespace trenzel {

namespace title {
class Background;
}

class TitlePanel : public sgui::Panel {
public:
    // Button identifiers.
    static constexpr int exitButton = 100;
    static constexpr int startButton = 101;
    static constexpr int configButton = 103;
    static constexpr int recordButton = 130;
    // The program's version as the label shows it ("version %.2f").
    static constexpr double version = 1.0901;

    // Covers the parent; a second title screen raises "TitlePanel::TitlePanel()". Starts the
    // title music.
    explicit TitlePanel(sgui::Window* parent);
    // Releases the background.
    ~TitlePanel() override;

    void update() override;
    void draw() override;
    bool handleEvent(sgui::Event* event) override;
    // Leaves the registry at once, then closes like any window.
    void close() override;

    title::Background* getBackground() const { return background_; }

private:
    title::Background* background_ = nullptr;
    // Handed to the background every update; it is free again once the background handled it.
    UpdateMessage updateMessage_;
};

} // namespace trenzel
