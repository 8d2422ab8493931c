#pragma once
// Game hooks that build what the content makes of a game: the ships, the stage objects, the
// effects, the stage result (whose bonus goes into the score) and the game-over caption. The windowed game and the headless
// runner both derive from these, so that both make the same objects and compute the same score.
// The stages not built yet end the run: clearing the last stage that exists in an all-stages
// game opens the ending.

#include "content/ContentEffects.h"
#include "player/PlayerHooks.h"

namespace trenzel {

class StageHooks : public PlayerHooks {
public:
    EffectHooks& getEffects() override { return effects_; }
    void createStage(Game& game, int stage) override;
    void showGameOver(Game& game) override;
    void showStageResult(Game& game, int bossTime, int maxCombo, float stageScore) override;

private:
    ContentEffects effects_;
};

} // namespace trenzel
