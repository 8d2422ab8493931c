#pragma once
// A 2-D texture as the drawing code holds it.

#include <string>

namespace vesk {

class Bitmap;

class ITexture {
public:
    virtual ~ITexture() = default;
    virtual bool upload(const Bitmap& bitmap) = 0;
    virtual bool load(const std::string& path) = 0;
    // Deletes the GL texture (named apart from the reference count's release).
    virtual void unload() = 0;
    virtual void bind() = 0;
    virtual void unbind() = 0;
    virtual bool isEmpty() const = 0;
};

} // namespace vesk
