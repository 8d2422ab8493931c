#pragma once
// An off-screen render target (EXT_framebuffer_object) with an optional colour texture and
// depth renderbuffer. Main thread only.

#include "vesk/Object.h"

namespace vesk {

// The side of a texture that must hold `size` texels: the size itself when non-power-of-two
// textures may be used, else the smallest power of two of at least 16 not below it.
int textureSideFor(int size, bool nonPowerOfTwo);

class FrameBufferObject : public Object {
public:
    // flags: GL_COLOR_BUFFER_BIT and/or GL_DEPTH_BUFFER_BIT. Each side is rounded up with
    // textureSideFor unless areNpotTexturesAvailable(). Leaves framebuffer 0 bound; completeness
    // is not checked.
    FrameBufferObject(int width, int height, unsigned int flags);
    // Deletes the renderbuffer, the texture and the framebuffer.
    ~FrameBufferObject() override;
    FrameBufferObject(const FrameBufferObject&) = delete;
    FrameBufferObject& operator=(const FrameBufferObject&) = delete;

    // Saves the bound framebuffer and the viewport, sets the viewport to the allocated size and
    // binds this framebuffer.
    void enable();
    // Binds the saved framebuffer again and restores the saved viewport.
    void disable();

    // 0 when made without GL_COLOR_BUFFER_BIT.
    unsigned int getTexture() const { return texture_; }
    unsigned int getName() const { return framebuffer_; }
    unsigned int getDepthBuffer() const { return depth_; }
    int getAllocatedWidth() const { return allocatedWidth_; }
    int getAllocatedHeight() const { return allocatedHeight_; }
    // The size asked for; requested ÷ allocated is the texture-coordinate extent of the picture.
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }

private:
    unsigned int framebuffer_ = 0;
    unsigned int texture_ = 0;
    unsigned int depth_ = 0;
    int allocatedWidth_ = 0;
    int allocatedHeight_ = 0;
    int width_ = 0;
    int height_ = 0;
    int savedViewport_[4] = {0, 0, 0, 0};
    int savedBinding_ = 0;
};

} // namespace vesk
