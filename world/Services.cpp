/*
 * Gives game code one point of access to the process-wide entries, most of which are held
 * elsewhere. The config, message server, game, input client and graphics calls forward to free
 * functions, so a change made by either route shows in both. The clear flags, resource manager and
 * hooks are plain pointers held here.
 */
#include "world/Services.h"

#include "config/Config.h"
#include "input/CurrentInput.h"
#include "input/IInputClient.h"
#include "world/IGame.h"
#include "vesk/GraphicsContext.h"
#include "world/IMessageServer.h"

namespace trenzel {

namespace {
IClearFlag* clearFlag = nullptr;
IResource* resource = nullptr;
GameHooks* gameHooks = nullptr;
} // namespace

Config* Services::getConfig() { return currentConfig(); }

void Services::setConfig(Config* c) { setCurrentConfig(c); }

IClearFlag* Services::getClearFlag() { return clearFlag; }

void Services::setClearFlag(IClearFlag* flags) { clearFlag = flags; }

// The qualifier is needed: inside the class the bare name finds this member, which would call
// itself.
IMessageServer* Services::getMessageServer() { return trenzel::getMessageServer(); }

void Services::setMessageServer(IMessageServer* server) { trenzel::setMessageServer(server); }

IResource* Services::getResource() { return resource; }

void Services::setResource(IResource* r) { resource = r; }

IGame* Services::getGame() { return getCurrentGame(); }

// Borrowed: the raw pointer does not keep the client alive once its shared owners let go.
IInputClient* Services::getInputClient() { return trenzel::getInputClient().get(); }

void Services::setInputClient(std::shared_ptr<IInputClient> client) { trenzel::setInputClient(std::move(client)); }

GameHooks* Services::getGameHooks() { return gameHooks; }

void Services::setGameHooks(GameHooks* hooks) { gameHooks = hooks; }

bool Services::hasGraphics() { return vesk::hasGraphics(); }

void Services::setGraphics(bool on) { vesk::setGraphics(on); }

void Services::clear()
{
    setCurrentConfig(nullptr);
    clearFlag = nullptr;
    trenzel::setMessageServer(nullptr);
    resource = nullptr;
    trenzel::setInputClient(nullptr);
    gameHooks = nullptr;
    vesk::setGraphics(false);
}

} // namespace trenzel
