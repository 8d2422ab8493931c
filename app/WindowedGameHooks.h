#pragma once
// What a game opens on the screen in the windowed program: the continue screen and the ending
// over the game screen, on top of the content's hooks (ships, stages, effects, the stage result
// and the game-over caption, as the headless runner has them), the bloom and the frame copies.

#include "content/StageHooks.h"
#include "render/PostEffectHooks.h"

namespace trenzel {

class WindowedGameHooks : public PostEffectHooks<StageHooks> {
public:
    void openContinueScreen(Game& game) override;
    void openEnding(Game& game) override;
};

} // namespace trenzel
