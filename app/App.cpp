/*
 * Brings the process up and down around one root view. start() builds configuration, audio, input,
 * window and rendering in order of dependency, hands raw pointers to Services and ends on the
 * title screen. shutDown() is the one teardown path, shared by the destructor and a constructor
 * that failed halfway, so it must cope with members that are still null. In between, loop() gives
 * control to FramePacer, which calls back through Pacing into processEvents() and draw(). The
 * smart pointers here own the objects, so each pointer in Services is withdrawn before its owner
 * is reset.
 */
#include "app/App.h"

#include <SDL.h>

#include <iostream>

#include "app/RecordScreens.h"
#include "app/Screens.h"
#include "app/Selecter.h"
#include "app/View.h"
#include "config/ClearFlag.h"
#include "config/Config.h"
#include "config/ConfigDialog.h"
#include "input/ChatDialog.h"
#include "input/CurrentInput.h"
#include "input/IInputClient.h"
#include "input/SDLInputDevices.h"
#include "media/Audio.h"
#include "media/IResource.h"
#include "media/Resource.h"
#include "online/ServerList.h"
#include "online/StartDialog.h"
#include "render/RenderStartup.h"
#include "sgui/Event.h"
#include "world/MessageServer.h"
#include "world/Services.h"

namespace trenzel {

// What the paced loop sees of the application.
class App::Pacing : public IPacedClient {
public:
    explicit Pacing(App& app) : app_(app) {}
    bool isQuitting() override { return app_.isQuitting(); }
    void update() override { app_.processEvents(); }
    void draw() override { app_.draw(); }
    bool isVsyncOn() override { return app_.config_->vsync(); }
    bool is30FpsOn() override { return app_.config_->fps30(); }
    // Changes the option itself: the pacer then chooses a timed mode, and shutDown(true) writes
    // the new value to disk.
    void turnVsyncOff() override { app_.config_->setVsync(false); }
    int getFrameRate() override { return app_.getRootView().getFrameRate(); }

private:
    App& app_;
};

App::App(int argc, char** argv) : sgui::App(argc, argv)
{
    try {
        start();
    } catch (...) {
        // The destructor does not run for an object that was never made.
        shutDown(false);
        throw;
    }
}

void App::start()
{
    config_ = std::make_unique<Config>();
    config_->load();
    clearFlag_ = std::make_unique<ClearFlag>();
    clearFlag_->load();
    Services::setConfig(config_.get());
    Services::setClearFlag(clearFlag_.get());

    // Without a device the game plays silent; the volumes in "config" stay as they are.
    openAudio(*config_);
    joystick_ = SDL_JoystickOpen(config_->controller());
    // The lambda reads pointer_ at each call, so the devices see the latest position kept by
    // afterEvent().
    devices_ = std::make_unique<SDLInputDevices>(*config_, joystick_, [this] { return pointer_; });
    setInputDevices(devices_.get());

    // Only asked for once: a change of "vsync" takes effect at the next start.
    SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, config_->vsync() && !config_->fps30() ? 1 : 0);
    View* view = new View(*config_);
    Services::setGraphics(true);
    // Comes after the window, because GLEW needs a current GL context.
    initialiseRendering(*config_, std::cout);

    resource_ = createResource();
    Services::setResource(resource_.get());
    messageServer_ = new MessageServer;
    Services::setMessageServer(messageServer_.get());
    Services::setGameHooks(&hooks_);
    installScreenControl(true);
    installReplayRecords(true);
    // This opener uses config_ when it is called, so shutDown() empties the slot before the config
    // goes.
    setDialogOpener(DialogSlot::Config,
                    [this](sgui::Window* parent) -> sgui::Window* {
                        return openConfigDialog(parent, *config_, [](const Config& c) { applyVolumes(c); });
                    });
    setDialogOpener(DialogSlot::Start, [](sgui::Window* parent) -> sgui::Window* { return openStartDialog(parent); });
    installServerList(true);

    // Windows made from here on take it.
    setBackgroundColor(sgui::Color(0, 0, 0, 0.8f));
    // The chat's edit line keeps the keys: the cursor never goes into it.
    Selecter* cursor = new Selecter(view);
    cursor->setIgnoredPanel([](const sgui::Window* panel) { return panel == ChatDialog::instance(); });
    openTitle(view);
}

App::~App() { shutDown(true); }

// With save true both config_ and clearFlag_ exist, because only a completed constructor leads to
// the destructor. A failed start passes false and leaves the files alone.
void App::shutDown(bool save)
{
    // The windows go first: a game screen still open here finishes its game and writes its record
    // while resources and input exist.
    if (getView())
        getView()->destroyChildren();
    Services::setResource(nullptr);
    resource_.reset();
    dropInputServerAndClient();
    installReplayRecords(false);
    setDialogOpener(DialogSlot::Config, nullptr);
    setDialogOpener(DialogSlot::Start, nullptr);
    installServerList(false);
    installScreenControl(false);
    Services::setGameHooks(nullptr);
    if (save) {
        config_->save();
        clearFlag_->save();
    }
    Services::setClearFlag(nullptr);
    clearFlag_.reset();
    // The devices were given the joystick handle and the config, so they go before either.
    setInputDevices(nullptr);
    devices_.reset();
    if (joystick_)
        SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    if (config_)
        closeAudio(*config_);
    Services::setConfig(nullptr);
    config_.reset();
    Services::setMessageServer(nullptr);
    messageServer_.reset();
    Services::clear();
}

App* App::instance()
{
    return static_cast<App*>(sgui::App::instance());
}

View& App::getRootView()
{
    // An unchecked cast, valid only once start() has made the View.
    return *static_cast<View*>(getView());
}

void App::loop()
{
    Pacing client(*this);
    SdlTickSource ticks;
    FramePacer(client, ticks).loop();
}

void App::processEvents()
{
    // The local shared_ptr keeps the client alive through poll(), even if a delivered message
    // replaces the current client.
    if (std::shared_ptr<IInputClient> client = getInputClient())
        client->poll();
    sgui::App::processEvents();
}

bool App::afterEvent(sgui::Event* event)
{
    if (event->getType() == sgui::EVENT_MOUSE_MOVE) {
        pointer_ = static_cast<sgui::MouseEvent*>(event)->getPosition();
        return true;
    }
    // No return here: the base class still gets the destroy event.
    if (event->getType() == sgui::EVENT_DESTROY)
        forgetDialog(static_cast<sgui::DestructEvent*>(event)->getWindow());
    return sgui::App::afterEvent(event);
}

} // namespace trenzel
