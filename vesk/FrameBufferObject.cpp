/*
 * Redirects drawing into an off-screen texture and back. The constructor allocates the framebuffer
 * and its attachments, enable() makes it the render target and disable() returns to whatever was
 * bound before. Each object has room for one saved binding and viewport, so pair every enable()
 * with a disable() before enabling the same object again; different objects may nest if they are
 * disabled in reverse order.
 */
#include "vesk/FrameBufferObject.h"

#include <GL/glew.h>

#include "vesk/GLCapability.h"

namespace vesk {

int textureSideFor(int size, bool nonPowerOfTwo)
{
    if (nonPowerOfTwo)
        return size;
    int side = 16;
    // Stops at equality, so 512 stays 512 while 640 becomes 1024; sizes of 16 or less give 16.
    while (side < size)
        side *= 2;
    return side;
}

FrameBufferObject::FrameBufferObject(int width, int height, unsigned int flags) : width_(width), height_(height)
{
    const bool npot = areNpotTexturesAvailable();
    // When rounding applies, 640 by 480 becomes 1024 by 512, and the picture fills 0.625 of the
    // width and 0.9375 of the height.
    allocatedWidth_ = textureSideFor(width, npot);
    allocatedHeight_ = textureSideFor(height, npot);

    GLuint framebuffer = 0;
    glGenFramebuffersEXT(1, &framebuffer);
    framebuffer_ = framebuffer;
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer_);

    if (flags & GL_COLOR_BUFFER_BIT) {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        texture_ = texture;
        glBindTexture(GL_TEXTURE_2D, texture_);
        // The null pointer reserves storage without uploading, so the texels are undefined until
        // something is drawn or cleared.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, allocatedWidth_, allocatedHeight_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // GL's default minifying filter expects mipmaps; with only level 0 present the texture
        // would be incomplete without this.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glBindTexture(GL_TEXTURE_2D, 0);
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture_, 0);
    }
    if (flags & GL_DEPTH_BUFFER_BIT) {
        GLuint depth = 0;
        glGenRenderbuffersEXT(1, &depth);
        depth_ = depth;
        glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, depth_);
        glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT, allocatedWidth_, allocatedHeight_);
        glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
        glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, depth_);
    }
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
}

FrameBufferObject::~FrameBufferObject()
{
    if (depth_ != 0) {
        GLuint depth = depth_;
        glDeleteRenderbuffersEXT(1, &depth);
    }
    if (texture_ != 0) {
        GLuint texture = texture_;
        glDeleteTextures(1, &texture);
    }
    if (framebuffer_ != 0) {
        GLuint framebuffer = framebuffer_;
        glDeleteFramebuffersEXT(1, &framebuffer);
    }
}

void FrameBufferObject::enable()
{
    // Both values must be read before the calls below overwrite them.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &savedBinding_);
    glGetIntegerv(GL_VIEWPORT, savedViewport_);
    glViewport(0, 0, allocatedWidth_, allocatedHeight_);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer_);
}

void FrameBufferObject::disable()
{
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(savedBinding_));
    glViewport(savedViewport_[0], savedViewport_[1], savedViewport_[2], savedViewport_[3]);
}

} // namespace vesk
