#pragma once
// The process-wide services that game code reaches: the settings and clear flags, the message
// server, the resource manager, the current game, the current input client and the game's hooks.
// The windowed program's application fills these in at start-up and empties them at exit; the
// headless runner and the tests fill in what they use. Main thread only. Except for the input
// client, which is a counted reference, the registry only points: the owners keep their objects
// alive while they are set here.

#include "vesk/Object.h"

struct _SDL_Joystick;

namespace trenzel {

class Config;
class GameHooks;
class IClearFlag;
class IGame;
class IGameInput;
class IMessageServer;
class IResource;

class Services {
public:
    // Null until set.
    static Config* getConfig();
    static void setConfig(Config* config);
    static IClearFlag* getClearFlag();
    static void setClearFlag(IClearFlag* flags);
    // The server that objects send through (the same as getMessageServer()).
    static IMessageServer* getMessageServer();
    static void setMessageServer(IMessageServer* server);
    static IResource* getResource();
    static void setResource(IResource* resource);
    // The game that exists now, or null (the same as getCurrentGame()).
    static IGame* getGame();
    // The current input client, held by a counted reference; null drops it.
    static IGameInput* getInputClient();
    static void setInputClient(IGameInput* client);
    // What games create and open outside the world; a game started while none is set uses a
    // base that creates nothing.
    static GameHooks* getGameHooks();
    static void setGameHooks(GameHooks* hooks);
    // The joystick the application opened, or null.
    static _SDL_Joystick* getJoystick();
    static void setJoystick(_SDL_Joystick* joystick);
    // Whether a GL context exists. Without one (headless), games compute their camera matrices
    // but make no GL call.
    static bool hasGraphics();
    static void setGraphics(bool on);
    // Empties every entry (the current game stays: only a game sets it).
    static void clear();
};

} // namespace trenzel
