#pragma once
// The post-effect part of a windowed game's hooks: the bloom object of every new game, and the
// game's copies of the window's front and back buffers. The windowed program's hooks derive from
// this (or call the same pieces: new Bloom, FrameCopies).

#include "render/FrameCopies.h"
#include "world/GameHooks.h"

namespace trenzel {

class PostEffectHooks : public GameHooks {
public:
    // Registers a Bloom with the game. It is made whatever the settings say, so that every
    // machine of a game numbers its objects alike; it draws only when they let it.
    void createBloom(Game& game) override;
    FrameBuffer* captureFrameCopy(Game& game, bool front) override;
    void releaseFrameCopies(Game& game) override;

    const FrameCopies& getFrameCopies() const { return copies_; }

private:
    FrameCopies copies_;
};

} // namespace trenzel
