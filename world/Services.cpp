#include "world/Services.h"

#include "world/GameInput.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"

namespace trenzel {

namespace {
Config* config = nullptr;
IClearFlag* clearFlag = nullptr;
IResource* resource = nullptr;
vesk::Ref<IGameInput>& inputClient()
{
    // Never destroyed: a client must not outlive the code that releases it at exit.
    static auto* client = new vesk::Ref<IGameInput>();
    return *client;
}
GameHooks* gameHooks = nullptr;
_SDL_Joystick* joystick = nullptr;
bool graphics = false;
} // namespace

Config* Services::getConfig() { return config; }

void Services::setConfig(Config* c) { config = c; }

IClearFlag* Services::getClearFlag() { return clearFlag; }

void Services::setClearFlag(IClearFlag* flags) { clearFlag = flags; }

IMessageServer* Services::getMessageServer() { return trenzel::getMessageServer(); }

void Services::setMessageServer(IMessageServer* server) { trenzel::setMessageServer(server); }

IResource* Services::getResource() { return resource; }

void Services::setResource(IResource* r) { resource = r; }

IGame* Services::getGame() { return getCurrentGame(); }

IGameInput* Services::getInputClient() { return inputClient().get(); }

void Services::setInputClient(IGameInput* client) { inputClient() = vesk::Ref<IGameInput>(client); }

GameHooks* Services::getGameHooks() { return gameHooks; }

void Services::setGameHooks(GameHooks* hooks) { gameHooks = hooks; }

_SDL_Joystick* Services::getJoystick() { return joystick; }

void Services::setJoystick(_SDL_Joystick* j) { joystick = j; }

bool Services::hasGraphics() { return graphics; }

void Services::setGraphics(bool on) { graphics = on; }

void Services::clear()
{
    config = nullptr;
    clearFlag = nullptr;
    trenzel::setMessageServer(nullptr);
    resource = nullptr;
    inputClient().reset();
    gameHooks = nullptr;
    joystick = nullptr;
    graphics = false;
}

} // namespace trenzel
