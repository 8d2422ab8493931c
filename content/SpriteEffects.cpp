/*
 * Ages short-lived sprites and turns them into textured quads. Each update changes a sprite's
 * size, alpha, position or sheet cell, then sends a kill when its limit is reached. The batch
 * drawer afterwards collects the quads through appendQuad().
 */
#include "content/SpriteEffects.h"

#include <algorithm>

#include "vesk/Camera.h"
#include "vesk/Random.h"
#include "vesk/matrix44.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"

namespace trenzel {

namespace {

void die(GameObject* o) { getMessageServer()->sendKill(nullptr, o); }

bool offScreenBy(const vesk::vector4& p, float margin)
{
    vesk::vector4 screen;
    // A point that cannot be projected counts as on screen, so its sprite lives on until its last
    // frame.
    if (!getGame().getCamera()->projectToScreen(p, screen))
        return false;
    return screen.x < -margin || screen.x > vesk::screenWidth + margin || screen.y < -margin ||
           screen.y > vesk::screenHeight + margin;
}

} // namespace

void Sprite::setColor(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
{
    color_[0] = r;
    color_[1] = g;
    color_[2] = b;
    color_[3] = a;
}

void Sprite::setAlpha(float alpha)
{
    // Clamping comes before the cast because a float outside the byte's range has no defined
    // conversion. Effects rely on it: alpha 1.5 gives 255.
    color_[3] = static_cast<unsigned char>(std::min(std::max(alpha, 0.0f), 1.0f) * 255.0f);
}

void Sprite::setTextureRect(float left, float top, float right, float bottom)
{
    textureRect_[0] = left;
    textureRect_[1] = top;
    textureRect_[2] = right;
    textureRect_[3] = bottom;
}

// Adds 36 floats per sprite. The order of texture, colour and position must match the vertex
// layout the drawing side reads.
void Sprite::appendQuad(std::vector<float>& out)
{
    static const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    const vesk::matrix44& m = getMatrix();
    const float* t = textureRect_;
    // Bottom-left, bottom-right, top-right, top-left: texture v grows downward on the sheet.
    const float uv[4][2] = {{t[0], t[3]}, {t[2], t[3]}, {t[2], t[1]}, {t[0], t[1]}};
    for (int i = 0; i < 4; ++i) {
        const vesk::vector4 p = vesk::transformPoint(m, vesk::vector4(corners[i][0], corners[i][1], 0.0f, 1.0f));
        out.push_back(uv[i][0]);
        out.push_back(uv[i][1]);
        for (int k = 0; k < 4; ++k)
            out.push_back(color_[k] / 255.0f);
        out.push_back(p.x);
        out.push_back(p.y);
        out.push_back(p.z);
    }
}

Flash::Flash(const vesk::vector4& p, float size) : size_(size)
{
    setPosition(p);
    setSize(size_);
}

void Flash::onUpdate(UpdateMessage* message)
{
    Sprite::onUpdate(message);
    // A flash of size 20 is gone at its tenth update.
    size_ -= 2.0f;
    setSize(size_);
    if (size_ <= 0.0f)
        die(this);
}

Ring::Ring(const vesk::vector4& p, float growth, float fade) : growth_(growth), fade_(fade)
{
    setPosition(p);
    setSize(size_);
}

void Ring::onUpdate(UpdateMessage* message)
{
    Sprite::onUpdate(message);
    size_ += growth_;
    setSize(size_);
    // Alpha counts down from above 1: with a fade of 0.05 the ring stays opaque for about 10
    // updates and is gone after about 30. A growth of 0 or less ends it at the first update.
    alpha_ -= fade_;
    setAlpha(alpha_);
    if (size_ <= 0.0f || alpha_ <= 0.0f)
        die(this);
}

SheetSprite::SheetSprite(const vesk::vector4& p, float scale, float size, int columns, int rows, int lastFrame)
    : columns_(columns), rows_(rows), lastFrame_(lastFrame)
{
    setPosition(p);
    setSize(size);
    setRotate(vesk::vector4(0.0f, 0.0f, vesk::visualRandom() * 360.0f, 0.0f));
    // Drawn into named values because C++ leaves the evaluation order of function arguments open;
    // this fixes which draw goes to which axis.
    const float u = vesk::visualRandom();
    const float v = vesk::visualRandom();
    const float w = vesk::visualRandom();
    // Scale counts twice in x and y but once in z: at scale 2, x and y stay within ±2 and z within
    // ±1.
    velocity_ = vesk::vector4((u - 0.5f) * scale, (v - 0.5f) * scale, w - 0.5f, 0.0f) * scale;
    setTextureRect(0.0f, 0.0f, 1.0f / columns_, 1.0f / rows_);
}

void SheetSprite::onUpdate(UpdateMessage* message)
{
    Sprite::onUpdate(message);
    setPosition(getPosition() + velocity_ + getScrollVelocity());
    ++count_;
    // The first update shows cell 0. With 16 columns, count 18 gives cell 17, which is column 1 of
    // row 1.
    const int cell = count_ - 1;
    const int column = cell % columns_;
    const int row = cell / columns_;
    setTextureRect(static_cast<float>(column) / columns_, static_cast<float>(row) / rows_,
                   static_cast<float>(column + 1) / columns_, static_cast<float>(row + 1) / rows_);
    if (count_ >= lastFrame_ || offScreenBy(getPosition(), screenMargin))
        die(this);
}

// The velocity's w is set to 0, so a caller's w is not added to the position.
BlueParticle::BlueParticle(const vesk::vector4& p, const vesk::vector4& velocity, float fade)
    : velocity_(velocity.x, velocity.y, velocity.z, 0.0f), fade_(fade)
{
    setPosition(p);
    setSize(size_);
}

void BlueParticle::onUpdate(UpdateMessage* message)
{
    Sprite::onUpdate(message);
    setPosition(getPosition() + velocity_ + getScrollVelocity());
    // 7.5 ÷ 0.25 limits a spark to 30 updates. A fade of 0.1 uses up the starting alpha of 2 in
    // about 20 and so ends it sooner.
    size_ -= decay_;
    setSize(size_);
    alpha_ -= fade_;
    setAlpha(alpha_);
    if (alpha_ <= 0.0f || size_ <= 0.0f)
        die(this);
}

} // namespace trenzel
