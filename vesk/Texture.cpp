/*
 * Uploads a bitmap as a single-level GL texture and applies the stored sampling settings whenever
 * it is bound. name_ carries the state: 0 means empty, and upload and unload keep it in step with
 * the GL object.
 */
#include "vesk/Texture.h"

#include <GL/glew.h>

#include "vesk/Bitmap.h"

namespace vesk {

Texture::Texture()
    : internalFormat_(GL_RGBA), wrapS_(GL_CLAMP_TO_EDGE), wrapT_(GL_CLAMP_TO_EDGE), magFilter_(GL_LINEAR),
      minFilter_(GL_LINEAR), envMode_(GL_MODULATE)
{
}

Texture::Texture(const std::string& path) : Texture() { load(path); }

Texture::~Texture() { unload(); }

bool Texture::upload(const Bitmap& bitmap)
{
    unload();
    if (bitmap.width() < minWidth)
        return false;
    GLuint name = 0;
    glGenTextures(1, &name);
    name_ = name;
    glBindTexture(GL_TEXTURE_2D, name_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Only level 0 is uploaded, and GL's default minifying filter wants mipmaps, without which the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat_, static_cast<GLsizei>(bitmap.width()),
                 static_cast<GLsizei>(bitmap.height()), 0, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

bool Texture::load(const std::string& path)
{
    Bitmap bitmap;
    // A file that does not load leaves an earlier image in place, because upload(), which starts
    // by unloading, is not reached.
    return bitmap.load(path) && upload(bitmap);
}

void Texture::unload()
{
    if (name_ == 0)
        return;
    GLuint name = name_;
    glDeleteTextures(1, &name);
    name_ = 0;
}

void Texture::bind()
{
    if (name_ == 0) {
        glBindTexture(GL_TEXTURE_2D, 0);
        return;
    }
    static const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glBindTexture(GL_TEXTURE_2D, name_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter_);
    // Wrap and filter belong to the texture object, but the environment belongs to the texture
    // unit, so another texture's bind may have changed it.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, envMode_);
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, white);
}

void Texture::unbind() { glBindTexture(GL_TEXTURE_2D, 0); }

} // namespace vesk
