#pragma once
// The sprite effects: camera-facing textured quads with a colour and a texture rectangle. They are
// not registered with the game: each class has one drawer, made on first use and registered,
// which updates its live sprites, deletes the dead ones and draws them all as one additive batch
// with the class's texture.

#include <vector>

#include "vesk/vector4.h"
#include "world/HaveSprite.h"
#include "world/HaveTransform.h"
#include "world/Kinds.h"
#include "world/SpriteDrawer.h"

namespace trenzel {

class Sprite : public HaveSprite<HaveTransform<IEffect>> {
public:
    // RGBA bytes, white opaque at start.
    const unsigned char* getColor() const { return color_; }
    void setColor(unsigned char r, unsigned char g, unsigned char b, unsigned char a);
    // Alpha 0 to 1 (clamped) as the alpha byte.
    void setAlpha(float alpha);
    // Left, top, right and bottom texture coordinates; the whole texture at start.
    const float* getTextureRect() const { return textureRect_; }
    void setTextureRect(float left, float top, float right, float bottom);
    // The same scale on all three axes.
    void setSize(float size) { setScale(vesk::vector4(size, size, size, 0.0f)); }
    // The drawers own the sprites: a dead one is deleted at once.
    float getDrawPriority() override { return -1.0f; }

    // The four corners of the quad (a unit square about the position, turned to the camera),
    // texture coordinates and colour, appended as 4 vertices of drawVertexFloats floats.
    void appendQuad(std::vector<float>& out);

private:
    unsigned char color_[4] = {255, 255, 255, 255};
    float textureRect_[4] = {0.0f, 0.0f, 1.0f, 1.0f};
};

// Floats per sprite vertex: texture (2), colour (4), position (3).
constexpr int spriteVertexFloats = 9;

// The drawer of one sprite class T: T names its texture (T::textureName) and the drawer's draw
// priority (T::drawerPriority).
template <class T>
class SpriteBatch : public SpriteDrawer<T> {
public:
    // The current game's drawer of T, made and registered on first use.
    static SpriteBatch& get()
    {
        if (!current_)
            current_ = new SpriteBatch;
        return *current_;
    }
    // Null until the first sprite of T in this game.
    static SpriteBatch* find() { return current_; }
    ~SpriteBatch() override
    {
        if (current_ == this)
            current_ = nullptr;
    }

    float getDrawPriority() override { return T::drawerPriority; }
    void draw() override;

private:
    SpriteBatch() = default;
    static inline SpriteBatch* current_ = nullptr;
    std::vector<float> vertices_;
};

// The GL side: one additive batch of textured quads, no lighting, no depth writes. Nothing without
// a GL context.
void drawSpriteQuads(const std::vector<float>& vertices, const char* texture);

template <class T>
void SpriteBatch<T>::draw()
{
    vertices_.clear();
    for (T* s : this->getSprites())
        s->appendQuad(vertices_);
    drawSpriteQuads(vertices_, T::textureName);
}

// Shrinks by 2 a frame; gone at size 0.
class Flash : public Sprite {
public:
    static constexpr const char* textureName = "flare.png";
    static constexpr float drawerPriority = 5.0f;
    Flash(const vesk::vector4& p, float size);
    float getSizeLeft() const { return size_; }
    void onUpdate(UpdateMessage* message) override;

private:
    float size_;
};

// Grows and fades; alpha starts at 1.5, so it stays opaque for its first frames.
class Ring : public Sprite {
public:
    Ring(const vesk::vector4& p, float growth, float fade);
    float getRingSize() const { return size_; }
    float getRingAlpha() const { return alpha_; }
    void onUpdate(UpdateMessage* message) override;

private:
    float size_ = 0.0f;
    float growth_;
    float alpha_ = 1.5f;
    float fade_;
};

class RedRing : public Ring {
public:
    static constexpr const char* textureName = "ring_r.png";
    static constexpr float drawerPriority = 5.0f;
    using Ring::Ring;
};

class BlueRing : public Ring {
public:
    static constexpr const char* textureName = "ring_b.png";
    static constexpr float drawerPriority = 5.0f;
    using Ring::Ring;
};

// An animated sheet of columns × rows cells, one cell per frame, drifting with the world; gone
// after its last frame or when more than 50 units off screen.
class SheetSprite : public Sprite {
public:
    static constexpr float screenMargin = 50.0f;
    SheetSprite(const vesk::vector4& p, float scale, float size, int columns, int rows, int lastFrame);
    int getFrameCount() const { return count_; }
    const vesk::vector4& getVelocity() const { return velocity_; }
    // A sheet thrown off by something moving (a launch's puff).
    void setVelocity(const vesk::vector4& v) { velocity_ = vesk::vector4(v.x, v.y, v.z, 0.0f); }
    void onUpdate(UpdateMessage* message) override;

private:
    vesk::vector4 velocity_;
    int count_ = 0;
    int columns_;
    int rows_;
    int lastFrame_;
};

class Explode : public SheetSprite {
public:
    static constexpr const char* textureName = "explode2.png";
    static constexpr float drawerPriority = 5.0f;
    static constexpr int lastFrame = 97;
    Explode(const vesk::vector4& p, float scale) : SheetSprite(p, scale, 50.0f, 16, 8, lastFrame) {}
};

class CubeExplode : public SheetSprite {
public:
    static constexpr const char* textureName = "explode1.png";
    static constexpr float drawerPriority = 5.0f;
    static constexpr int lastFrame = 65;
    CubeExplode(const vesk::vector4& p, float scale) : SheetSprite(p, scale, 35.0f, 8, 8, lastFrame) {}
};

// A spark: shrinks by 0.25 and fades by its fade every frame.
class BlueParticle : public Sprite {
public:
    static constexpr const char* textureName = "burnerb.png";
    static constexpr float drawerPriority = 5.0f;
    BlueParticle(const vesk::vector4& p, const vesk::vector4& velocity, float fade);
    float getParticleSize() const { return size_; }
    float getParticleAlpha() const { return alpha_; }
    void onUpdate(UpdateMessage* message) override;

private:
    vesk::vector4 velocity_;
    float size_ = 7.5f;
    float decay_ = 0.25f;
    float alpha_ = 2.0f;
    float fade_;
};

} // namespace trenzel
