#pragma once
// What a game opens on the screen in the windowed program: the continue screen and the ending
// over the game screen, on top of the stages, the bloom and the frame copies. Ships and the
// record file come from the base until their parts provide them.

#include "content/StageHooks.h"
#include "render/PostEffectHooks.h"

namespace trenzel {

class WindowedGameHooks : public PostEffectHooks<StageHooks> {
public:
    void openContinueScreen(Game& game) override;
    void openEnding(Game& game) override;
};

} // namespace trenzel
