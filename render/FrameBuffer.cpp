/*
 * Holds a texture sized from the viewport and copies the window's front or back colour buffer into
 * it on request. The constructor allocates the storage once, capture() refills it in place and
 * bind() offers it to drawing code. The size is never revised, so a copy made before a viewport
 * change keeps its old dimensions.
 */
#include "render/FrameBuffer.h"

#include <GL/glew.h>

#include "vesk/FrameBufferObject.h"
#include "vesk/GLCapability.h"

namespace trenzel {

FrameBuffer::FrameBuffer(unsigned int buffer) : buffer_(buffer)
{
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    width_ = viewport[2];
    height_ = viewport[3];
    const bool npot = vesk::areNpotTexturesAvailable();
    // The texture may be larger than the picture: rounded up to powers of two, 640 × 480 becomes
    // 1024 × 512, and the picture then ends at texture coordinates (0.625, 0.9375).
    allocatedWidth_ = vesk::textureSideFor(width_, npot);
    allocatedHeight_ = vesk::textureSideFor(height_, npot);

    GLuint texture = 0;
    glGenTextures(1, &texture);
    texture_ = texture;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, allocatedWidth_, allocatedHeight_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
}

FrameBuffer::~FrameBuffer()
{
    GLuint texture = texture_;
    glDeleteTextures(1, &texture);
}

void FrameBuffer::bind()
{
    glBindTexture(GL_TEXTURE_2D, texture_);
    // The environment belongs to the texture unit, not to the texture.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void FrameBuffer::unbind() { glBindTexture(GL_TEXTURE_2D, 0); }

void FrameBuffer::capture()
{
    // The window's buffers, even when an effect has its own frame buffer object bound.
    GLint framebuffer = 0;
    const bool objects = GLEW_EXT_framebuffer_object;
    if (objects) {
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &framebuffer);
        if (framebuffer != 0)
            glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    }
    // The read buffer belongs to the bound framebuffer, so it is saved after switching to the
    // window and restored before switching back.
    GLint previous = GL_BACK;
    glGetIntegerv(GL_READ_BUFFER, &previous);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glReadBuffer(buffer_);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width_, height_);
    glReadBuffer(static_cast<GLenum>(previous));
    glBindTexture(GL_TEXTURE_2D, 0);
    if (objects && framebuffer != 0)
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(framebuffer));
    ++captures_;
}

} // namespace trenzel
