#pragma once
// The screen changes that the "pause", "resume", "end" and "start" messages cause. The
// application's screens install an implementation; the input clients call it when such a
// message takes effect.

namespace trenzel {

struct GameSettings;

class IScreenControl {
public:
    virtual ~IScreenControl() = default;
    // Opens the pause screen, unless a pause or continue screen is already open.
    virtual void openPause() = 0;
    // Starts closing the open pause or continue screen, if any.
    virtual void closePause() = 0;
    // Fades out to the title screen.
    virtual void fadeToTitle() = 0;
    // A network game starts (the relayed "start"): the game start with these settings, ignored
    // while a game or a fade is under way.
    virtual void startGame(const GameSettings& settings) { (void)settings; }
    // The game on the screen now: its frame, and whether it is paused (0 and false without one).
    virtual int gameFrame() { return 0; }
    virtual bool gamePaused() { return false; }
};

// Not owned; nullptr removes it. With none installed those messages change nothing.
void setScreenControl(IScreenControl* control);
IScreenControl* getScreenControl();

} // namespace trenzel
