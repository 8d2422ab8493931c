#pragma once
// The game's application: the process-wide services, the root view and the paced main loop.

#include <memory>

#include "app/FramePacer.h"
#include "sgui/App.h"
#include "sgui/Geometry.h"

namespace trenzel {

class ClearFlag;
class Config;
class View;

class App : public sgui::App {
public:
    using AbnormalFrameRate = FramePacer::AbnormalFrameRate;
    using ChangeFrameRate = FramePacer::ChangeFrameRate;

    // Loads "config" and "flag" from the working directory and opens the window; errors are
    // std::runtime_error with SDL's text.
    App(int argc, char** argv);
    // Saves "config" and "flag".
    ~App() override;

    // The application while one exists.
    static App* instance();

    // 60 updates a second: timed at 60 or 30 draws a second, or one update per retrace.
    void loop() override;
    // Lets the current input client deliver what its network thread received, then the toolkit.
    void processEvents() override;
    // Keeps the pointer position of every motion event.
    bool afterEvent(sgui::Event* event) override;

    Config& getConfig() { return *config_; }
    ClearFlag& getClearFlag() { return *clearFlag_; }
    View& getRootView();
    // Where the last pointer motion went, in logical coordinates.
    sgui::Point getPointer() const { return pointer_; }

private:
    class Pacing;

    std::unique_ptr<Config> config_;
    std::unique_ptr<ClearFlag> clearFlag_;
    sgui::Point pointer_;
};

} // namespace trenzel
