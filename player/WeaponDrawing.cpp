/*
 * Draws textured sprites and ribbons in immediate-mode OpenGL. A caller holds a DrawState for the
 * length of its drawing, sets the blending with beginEffect, and then draws sprites or beams. The
 * drawing calls change the colour and texture state and leave texturing off, so it is the
 * DrawState's end that brings the caller's settings back.
 */
#include "player/WeaponDrawing.h"

#include <GL/glew.h>

#include "world/EffectMedia.h"
#include "vesk/Camera.h"
#include "vesk/ITexture.h"
#include "vesk/Texture.h"
#include "world/IGame.h"
#include "world/Services.h"

namespace trenzel {

vesk::ITexture* textureNamed(const char* name) { return effectTexture(name); }

DrawState::DrawState()
{
    // The attribute stack is last in, first out, so nested DrawStates must end in the reverse
    // order, as scoped locals do.
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT | GL_LIGHTING_BIT |
                 GL_LINE_BIT | GL_TEXTURE_BIT);
}

DrawState::~DrawState() { glPopAttrib(); }

void beginEffect(bool additive, bool depthTest)
{
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    // Effects still test against the depth buffer when asked, but do not write to it, so they
    // cannot hide what is drawn after them.
    glDepthMask(GL_FALSE);
    if (depthTest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
}

namespace {

void bindOrPlain(vesk::ITexture* texture)
{
    // A null or empty texture is no error: the shape is drawn in its plain colour.
    if (texture && !texture->isEmpty()) {
        glEnable(GL_TEXTURE_2D);
        texture->bind();
    } else {
        glDisable(GL_TEXTURE_2D);
    }
}

void unbind(vesk::ITexture* texture)
{
    if (texture && !texture->isEmpty())
        texture->unbind();
    glDisable(GL_TEXTURE_2D);
}

void unitQuad()
{
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1);
    glVertex3f(-1, -1, 0);
    glTexCoord2f(1, 1);
    glVertex3f(1, -1, 0);
    glTexCoord2f(1, 0);
    glVertex3f(1, 1, 0);
    glTexCoord2f(0, 0);
    glVertex3f(-1, 1, 0);
    glEnd();
}

} // namespace

void drawSpriteQuad(const float* matrix, vesk::ITexture* texture, const vesk::vector4& color)
{
    bindOrPlain(texture);
    glColor4f(color.x, color.y, color.z, color.w);
    glPushMatrix();
    glMultMatrixf(matrix);
    unitQuad();
    glPopMatrix();
    unbind(texture);
}

void drawSprite(const vesk::vector4& position, float size, float degrees, vesk::ITexture* texture,
                const vesk::vector4& color)
{
    vesk::matrix44 m = vesk::translationMatrix(position.x, position.y, position.z);
    m.multiply(getGame().getBillboard());
    m.rotate(degrees, 0.0f, 0.0f, 1.0f);
    // The quad's corners lie at ±1, so a size of 10 gives a square 20 units across.
    m.scale(size, size, size);
    drawSpriteQuad(m.data(), texture, color);
}

void drawBeam(const std::vector<vesk::vector4>& points, float width, vesk::ITexture* texture,
              const vesk::vector4& color)
{
    // One point has no direction, and n - 1 below would divide by zero.
    if (points.size() < 2)
        return;
    const vesk::vector4 eye = getGame().getCamera()->getPosition();
    bindOrPlain(texture);
    glColor4f(color.x, color.y, color.z, color.w);
    glBegin(GL_QUAD_STRIP);
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const vesk::vector4& before = points[i > 0 ? i - 1 : i];
        const vesk::vector4& after = points[i + 1 < n ? i + 1 : i];
        // The side is at right angles to both the path and the line to the eye, which keeps the
        // ribbon's flat face to the camera. End points have one neighbour and use themselves as
        // the other.
        const vesk::vector4 side =
            vesk::normalise(vesk::cross(after - before, eye - points[i])) * (width * 0.5f);
        // Five points get 0, 0.25, 0.5, 0.75 and 1, whatever their spacing.
        const float s = static_cast<float>(i) / static_cast<float>(n - 1);
        const vesk::vector4 a = points[i] - side;
        const vesk::vector4 b = points[i] + side;
        glTexCoord2f(s, 0);
        glVertex3f(a.x, a.y, a.z);
        glTexCoord2f(s, 1);
        glVertex3f(b.x, b.y, b.z);
    }
    glEnd();
    unbind(texture);
}

} // namespace trenzel
