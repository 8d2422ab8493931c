#pragma once
// The post-effect part of a windowed game's hooks, stacked on other hooks
// (PostEffectHooks<StageHooks>): the bloom object of every new game, and the game's copies of
// the window's front and back buffers.

#include "render/Bloom.h"
#include "render/FrameCopies.h"
#include "world/GameHooks.h"

namespace trenzel {

template <class Base = GameHooks>
class PostEffectHooks : public Base {
public:
    // Registers a Bloom with the game. It is made whatever the settings say, so that every
    // machine of a game numbers its objects alike; it draws only when they let it.
    void createBloom(Game&) override { new Bloom; }
    FrameBuffer* captureFrameCopy(Game&, bool front) override { return copies_.capture(front); }
    void releaseFrameCopies(Game&) override { copies_.release(); }

    const FrameCopies& getFrameCopies() const { return copies_; }

private:
    FrameCopies copies_;
};

} // namespace trenzel
