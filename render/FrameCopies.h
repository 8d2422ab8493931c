#pragma once
// The game's two copies of the window's colour buffers. Each is made at its first capture, for
// the viewport of that moment, and kept until release(). When to capture (at most once per
// frame) is the game's decision (Game::getFrontCopy, getBackCopy). Main thread only.

#include "render/FrameBuffer.h"
#include "vesk/Object.h"

namespace trenzel {

class FrameCopies {
public:
    // Copies the front (else the back) buffer into its copy and returns the copy.
    FrameBuffer* capture(bool front);
    // Null until the first capture of that buffer.
    FrameBuffer* get(bool front) const { return (front ? front_ : back_).get(); }
    // Deletes both textures; the GL context must still be current.
    void release();

private:
    vesk::Ref<FrameBuffer> front_;
    vesk::Ref<FrameBuffer> back_;
};

} // namespace trenzel
