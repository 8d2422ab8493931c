#pragma once
// What a game opens on the screen in the windowed program: the continue screen and the ending
// over the game screen. Ships, stages, bloom and the record file come from the base until their
// parts install them.

#include "world/GameHooks.h"

namespace trenzel {

class WindowedGameHooks : public GameHooks {
public:
    void openContinueScreen(Game& game) override;
    void openEnding(Game& game) override;
};

} // namespace trenzel
