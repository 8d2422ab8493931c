/*
 * Builds the stage's object, or opens the ending without one.
 */
#include "content/StageHooks.h"

#include "content/StageBase.h"

namespace trenzel {

void StageHooks::createStage(Game& game, int stage)
{
    if (!createStageObject(stage))
        openEnding(game);
}

} // namespace trenzel
