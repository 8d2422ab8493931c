#include "app/App.h"

#include <SDL.h>

#include <iostream>

#include "app/View.h"
#include "config/ClearFlag.h"
#include "config/Config.h"
#include "input/CurrentInput.h"
#include "input/IInputClient.h"
#include "render/RenderStartup.h"
#include "sgui/Event.h"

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
    void turnVsyncOff() override { app_.config_->setVsync(false); }
    int getFrameRate() override { return app_.getRootView().getFrameRate(); }

private:
    App& app_;
};

App::App(int argc, char** argv) : sgui::App(argc, argv)
{
    config_ = std::make_unique<Config>();
    config_->load();
    clearFlag_ = std::make_unique<ClearFlag>();
    clearFlag_->load();
    // Only asked for once: a change of "vsync" takes effect at the next start.
    SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, config_->vsync() && !config_->fps30() ? 1 : 0);
    new View(*config_);
    initialiseRendering(*config_, std::cout);
}

App::~App()
{
    if (getView())
        getView()->destroyChildren();
    config_->save();
    config_.reset();
    clearFlag_->save();
    clearFlag_.reset();
}

App* App::instance()
{
    return static_cast<App*>(sgui::App::instance());
}

View& App::getRootView()
{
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
    return sgui::App::afterEvent(event);
}

} // namespace trenzel
