#pragma once
// Game hooks that build the stage objects. The stages not built yet end the run: clearing the
// last stage that exists in an all-stages game opens the ending.

#include "world/GameHooks.h"

namespace trenzel {

class StageHooks : public GameHooks {
public:
    void createStage(Game& game, int stage) override;
};

} // namespace trenzel
