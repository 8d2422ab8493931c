#pragma once
// The game's application: the process-wide services, the root view and the paced main loop.

#include <memory>

#include "app/FramePacer.h"
#include "app/WindowedGameHooks.h"
#include "sgui/App.h"
#include "sgui/Geometry.h"
#include "vesk/Object.h"

struct _SDL_Joystick;

namespace trenzel {

class ClearFlag;
class Config;
class IResource;
class MessageServer;
class SDLInputDevices;
class View;

class App : public sgui::App {
public:
    using AbnormalFrameRate = FramePacer::AbnormalFrameRate;
    using ChangeFrameRate = FramePacer::ChangeFrameRate;

    // In this order: loads "config" and "flag" from the working directory, opens the audio
    // device (none: silent play), the joystick "controller" (none: null), the window, GLEW with
    // the GL report and the joystick list on standard output, switches off the options the
    // machine cannot do, makes the resource manager and the message server, the menu cursor and
    // the title screen. Errors are std::runtime_error with SDL's text.
    App(int argc, char** argv);
    // The reverse: the windows, the resources, the input client and server, saves "config" and
    // "flag", the joystick, the audio device, the message server.
    ~App() override;

    // The application while one exists.
    static App* instance();

    // 60 updates a second: timed at 60 or 30 draws a second, or one update per retrace.
    void loop() override;
    // Lets the current input client deliver what its network thread received, then the toolkit.
    void processEvents() override;
    // Keeps the pointer position of every motion event; a deleted dialog leaves the screens'
    // registry.
    bool afterEvent(sgui::Event* event) override;

    Config& getConfig() { return *config_; }
    ClearFlag& getClearFlag() { return *clearFlag_; }
    View& getRootView();
    // Where the last pointer motion went, in logical coordinates.
    sgui::Point getPointer() const { return pointer_; }
    // Null when no joystick was opened.
    _SDL_Joystick* getJoystick() const { return joystick_; }

private:
    class Pacing;

    void start();
    // Releases whatever exists, in the reverse order of start(); saves "config" and "flag" when
    // asked to.
    void shutDown(bool save);

    std::unique_ptr<Config> config_;
    std::unique_ptr<ClearFlag> clearFlag_;
    sgui::Point pointer_;
    vesk::Ref<IResource> resource_;
    vesk::Ref<MessageServer> messageServer_;
    _SDL_Joystick* joystick_ = nullptr;
    std::unique_ptr<SDLInputDevices> devices_;
    WindowedGameHooks hooks_;
};

} // namespace trenzel
