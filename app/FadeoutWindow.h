#pragma once
// The fades: a window over a panel that darkens it over 60 frames and then performs the change
// (into a game, back to the title, or out of the program).

#include "sgui/Window.h"
#include "input/GameSettings.h"

namespace trenzel {

class FadeoutWindow : public sgui::Window {
public:
    static constexpr int defaultLength = 60;
    static constexpr float fadeDrawOrder = 1.5f;

    // Covers the panel; a second fade raises "FadeWindow::FadeWindow()". Paused music plays on.
    explicit FadeoutWindow(sgui::Window* panel);
    ~FadeoutWindow() override;

    // Darkens by one frame's share; once fully dark, finishes (every update until it is gone).
    void update() override;
    void draw() override;
    // Leaves the registry at once.
    void close() override;

    int getLength() const { return length_; }

protected:
    // The change itself; it closes the window, directly or with its panel.
    virtual void finish() = 0;
    // Music that is still fading in stops, other music fades out over 900 ms.
    static void fadeOutMusic();
    // Ends a fade-out of the music that has not finished.
    static void stopFadingMusic();

private:
    int length_ = defaultLength;
};

// Over the title screen: loads a replay or makes the local input client, creates the game, opens
// the game screen and closes the title. When any of that fails the title stays and the error is
// shown.
class FadeToGameWindow : public FadeoutWindow {
public:
    FadeToGameWindow(sgui::Window* title, const GameSettings& settings);

    const GameSettings& getSettings() const { return settings_; }

protected:
    void finish() override;

private:
    GameSettings settings_;
};

// Over the game screen: closes it (which ends the game) and opens the title.
class FadeToTitleWindow : public FadeoutWindow {
public:
    explicit FadeToTitleWindow(sgui::Window* game);

protected:
    void finish() override;
};

// Over the title screen: quits the application.
class FadeToExitPanel : public FadeoutWindow {
public:
    explicit FadeToExitPanel(sgui::Window* title);

protected:
    void finish() override;
};

} // namespace trenzel
