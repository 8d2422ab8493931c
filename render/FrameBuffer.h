#pragma once
// A texture copy of the window's front or back colour buffer. The game keeps one of each and
// captures it at most once per frame, on first use (Game::getFrontCopy, getBackCopy). Main
// thread only, with the GL context current.

#include "render/IFrameBuffer.h"
#include "vesk/RefCounter.h"

namespace trenzel {

class FrameBuffer : public IFrameBuffer, public RefCounter {
public:
    // buffer: GL_FRONT or GL_BACK. Sized for the current viewport; without usable
    // non-power-of-two textures each side is rounded up to a power of two of at least 16.
    // The texture repeats, filters linearly and starts without data.
    explicit FrameBuffer(unsigned int buffer);
    ~FrameBuffer() override;
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;

    void bind() override;
    void unbind() override;
    int getAllocatedWidth() const override { return allocatedWidth_; }
    int getAllocatedHeight() const override { return allocatedHeight_; }
    int getWidth() const override { return width_; }
    int getHeight() const override { return height_; }

    // Copies (0, 0, width, height) of the buffer into the texture at (0, 0). The read buffer is
    // what it was before.
    void capture();

    unsigned int getBuffer() const { return buffer_; }
    unsigned int getTexture() const { return texture_; }
    // Captures so far.
    int getCaptureCount() const { return captures_; }

private:
    unsigned int buffer_;
    unsigned int texture_ = 0;
    int allocatedWidth_ = 0;
    int allocatedHeight_ = 0;
    int width_ = 0;
    int height_ = 0;
    int captures_ = 0;
};

} // namespace trenzel
