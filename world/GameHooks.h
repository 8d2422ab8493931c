#pragma once
// The parts of a game that live outside the object world: its ships, stages and bloom, the
// displays and screens it opens, the GL buffer copies and the replay file.
// The game calls these at the points of its construction and step where they belong; the
// windowed program installs its own through Services, the headless runner and the tests theirs.
// This base creates nothing, opens nothing and writes the record to "record/%d.dat"; the
// content's hooks (content/StageHooks.h), which the windowed game and the headless runner both
// derive from, make the ships, stages and effects, so that both compute the same frames.

#include <string>

#include "vesk/Object.h"

namespace trenzel {

class EffectHooks;
class FrameBuffer;
class Game;
class IInput;
class IPlayer;

class GameHooks {
public:
    virtual ~GameHooks() = default;

    // A ship for the player record (index, name, input), registered with the game; the game
    // then sets its position. Null leaves the record without a ship, as the base does; the
    // ships' own hooks (player/PlayerHooks.h) make a Player.
    virtual IPlayer* createShip(Game& game, int index, const std::string& name, const vesk::Ref<IInput>& input);
    // Where a live ship aims, in world x and y; false when that is not known (then the pointer
    // and the stick synthesise no turns), as in the base.
    virtual bool getShipAim(Game& game, IPlayer* ship, float& x, float& y);
    // The effects the game's weapons and ships make; the base's make nothing.
    virtual EffectHooks& getEffects();
    virtual void createBloom(Game& game);
    // The stage object of stage 1 to 5.
    virtual void createStage(Game& game, int stage);
    // The single player died with continues left; the screen revives the ship with
    // spawnPlayer(0) or ends the game.
    virtual void openContinueScreen(Game& game);
    // The single player died with no continue left.
    virtual void showGameOver(Game& game);
    virtual void showStageResult(Game& game, int bossTime, int maxCombo, float stageScore);
    // After the last stage of a run through all stages.
    virtual void openEnding(Game& game);
    // Copies the GL front (or back) buffer into the game's copy and returns it.
    virtual FrameBuffer* captureFrameCopy(Game& game, bool front);
    // The game ends: its buffer copies go.
    virtual void releaseFrameCopies(Game& game);
    // The replay file of a finished live game (the game never asks during a replay); by default
    // "record/%d.dat" as input/ReplayRecord.h writes it.
    virtual void writeRecord(Game& game);
};

} // namespace trenzel
