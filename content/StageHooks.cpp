/*
 * Forwards the game's hooks to the content's own functions, and opens the ending when a stage
 * number has no stage object.
 */
#include "content/StageHooks.h"

#include "content/Effects.h"
#include "content/StageBase.h"

namespace trenzel {

void StageHooks::createStage(Game& game, int stage)
{
    if (!createStageObject(stage))
        openEnding(game);
}

void StageHooks::showGameOver(Game&) { gameOver(); }

void StageHooks::showStageResult(Game&, int bossTime, int maxCombo, float stageScore)
{
    stageResult(bossTime, maxCombo, stageScore);
}

} // namespace trenzel
