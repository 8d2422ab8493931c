#pragma once
// The screen changes that the "pause", "resume" and "end" messages cause. The application's
// screens install an implementation; the input clients call it when such a message takes effect.

namespace trenzel {

class IScreenControl {
public:
    virtual ~IScreenControl() = default;
    // Opens the pause screen, unless a pause or continue screen is already open.
    virtual void openPause() = 0;
    // Starts closing the open pause or continue screen, if any.
    virtual void closePause() = 0;
    // Fades out to the title screen.
    virtual void fadeToTitle() = 0;
};

// Not owned; nullptr removes it. With none installed those messages change nothing.
void setScreenControl(IScreenControl* control);
IScreenControl* getScreenControl();

} // namespace trenzel
