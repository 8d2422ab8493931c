#pragma once
// The process-wide services that game code reaches: the settings and clear flags, the message
// server, the resource manager, the current game, the current input client and the game's hooks.
// The windowed program's application fills these in at start-up and empties them at exit; the
// headless runner and the tests fill in what they use. Main thread only. The registry only
// points: the owners keep their objects alive while they are set here. The message server, the
// current game and the current input client are the same entries that getMessageServer(),
// getCurrentGame() and getInputClient() reach.

#include <memory>

namespace trenzel {

class Config;
class GameHooks;
class IClearFlag;
class IGame;
class IInputClient;
class IMessageServer;
class IResource;

class Services {
public:
    // Null until set.
    static Config* getConfig();
    static void setConfig(Config* config);
    static IClearFlag* getClearFlag();
    static void setClearFlag(IClearFlag* flags);
    static IMessageServer* getMessageServer();
    static void setMessageServer(IMessageServer* server);
    static IResource* getResource();
    static void setResource(IResource* resource);
    // The game that exists now, or null; only a game sets it.
    static IGame* getGame();
    // The current input client, shared; null drops it.
    static IInputClient* getInputClient();
    static void setInputClient(std::shared_ptr<IInputClient> client);
    // What games create and open outside the world; a game started while none is set uses a
    // base that creates nothing.
    static GameHooks* getGameHooks();
    static void setGameHooks(GameHooks* hooks);
    // Whether a GL context exists. Without one (headless), games compute their camera matrices
    // but make no GL call.
    static bool hasGraphics();
    static void setGraphics(bool on);
    // Empties every entry but the current game.
    static void clear();
};

} // namespace trenzel
