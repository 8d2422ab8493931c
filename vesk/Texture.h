#pragma once
// A 2-D GL texture made from a Bitmap. Main thread only (it holds a GL name).

#include <string>

#include "vesk/ITexture.h"
#include "vesk/Object.h"

namespace vesk {

class Texture : public ITexture, public Object {
public:
    // Images narrower than this are refused.
    static constexpr unsigned int minWidth = 16;

    // Empty: binds as texture 0 until something is uploaded.
    Texture();
    // Loads and uploads the image; a file that does not load leaves the texture empty.
    explicit Texture(const std::string& path);
    ~Texture() override;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Replaces any earlier image. An image narrower than minWidth is refused (false, empty).
    // The bitmap's row 0 (the top of the picture) lies at t = 0.
    bool upload(const Bitmap& bitmap) override;
    bool load(const std::string& path) override;
    // Deletes the GL texture; empty afterwards.
    void unload() override;
    // Binds the texture with the stored wrap modes, filters and environment mode, and a white
    // environment colour; an empty texture binds texture 0.
    void bind() override;
    void unbind() override;
    bool isEmpty() const override { return name_ == 0; }

    // GL enums; they take effect at the next bind (the internal format at the next upload).
    void setInternalFormat(int format) { internalFormat_ = format; }
    void setWrap(int s, int t) { wrapS_ = s; wrapT_ = t; }
    void setFilter(int magnification, int minification) { magFilter_ = magnification; minFilter_ = minification; }
    void setEnvironmentMode(int mode) { envMode_ = mode; }
    int getInternalFormat() const { return internalFormat_; }
    int getWrapS() const { return wrapS_; }
    int getWrapT() const { return wrapT_; }
    int getMagFilter() const { return magFilter_; }
    int getMinFilter() const { return minFilter_; }
    int getEnvironmentMode() const { return envMode_; }
    // The GL texture name, 0 when empty.
    unsigned int getName() const { return name_; }

private:
    int internalFormat_;
    int wrapS_;
    int wrapT_;
    int magFilter_;
    int minFilter_;
    int envMode_;
    unsigned int name_ = 0;
};

} // namespace vesk
