#pragma once
// The texture a beam weapon is drawn with. The resource manager owns its textures for as long as
// the application runs, so the object keeps a plain pointer.

namespace vesk {
class ITexture;
} // namespace vesk

namespace trenzel {

template <class T>
class HaveTexture : public T {
public:
    void setTexture(vesk::ITexture* texture) { texture_ = texture; }
    vesk::ITexture* getTexture() const { return texture_; }

private:
    vesk::ITexture* texture_ = nullptr;
};

} // namespace trenzel
