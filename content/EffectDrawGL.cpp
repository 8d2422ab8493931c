// The GL side of the debris batch and the effects. Nothing here runs in the game's step, and
// without a GL context (headless) nothing draws.

#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "content/DamageFlash.h"
#include "world/EffectMedia.h"
#include "content/Fraction.h"
#include "content/Impact.h"
#include "content/ScreenText.h"
#include "content/Shine.h"
#include "content/SpriteEffects.h"
#include "sgui/App.h"
#include "sgui/Drawing.h"
#include "sgui/Font.h"
#include "vesk/Camera.h"
#include "vesk/BoxQuads.h"
#include "vesk/Texture.h"
#include "vesk/matrix44.h"
#include "world/IGame.h"
#include "world/ObjectDraw.h"
#include "world/Services.h"

namespace trenzel {

namespace {

// Binds the named texture; false (nothing bound) when there is none to bind.
bool bindEffectTexture(const char* name)
{
    vesk::Texture* texture = effectTexture(name);
    if (!texture || texture->isEmpty())
        return false;
    texture->bind();
    return true;
}

// The 640 × 480 screen, y downward, without lighting and depth test, for the screen texts.
class ScreenSpace {
public:
    ScreenSpace()
    {
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(0, vesk::screenWidth, vesk::screenHeight, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT);
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    ~ScreenSpace()
    {
        glPopAttrib();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    }
};

// Additive, unlit, without depth writes: the state of every glowing effect.
class AdditiveState {
public:
    AdditiveState()
    {
        glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT);
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glDepthMask(GL_FALSE);
    }
    ~AdditiveState() { glPopAttrib(); }
};

const sgui::Font* applicationFont()
{
    sgui::App* app = sgui::App::instance();
    return app ? app->getDefaultFont() : nullptr;
}

void fillBand(float left, float right, float centre, float halfHeight)
{
    sgui::fillRect(sgui::Rect(right, left, centre - halfHeight, centre + halfHeight));
}

// Line i of the text, shown up to its typed characters, centred on x in a line box at y.
void drawCentredLine(const std::wstring& text, int shown, float x, float y)
{
    if (shown <= 0)
        return;
    sgui::drawText(applicationFont(), text.substr(0, static_cast<std::size_t>(shown)),
                   sgui::Rect(x + 320, x - 320, y - 10, y + 10), sgui::ALIGN_CENTER);
}

bool screenPositionOf(const vesk::vector4& p, vesk::vector4& screen)
{
    return getGame().getCamera()->projectToScreen(p, screen);
}

} // namespace

void drawSpriteQuads(const std::vector<float>& vertices, const char* texture)
{
    if (!Services::hasGraphics() || vertices.empty())
        return;
    AdditiveState state;
    if (bindEffectTexture(texture))
        glEnable(GL_TEXTURE_2D);
    else
        glDisable(GL_TEXTURE_2D);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    const GLsizei stride = spriteVertexFloats * sizeof(float);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, stride, vertices.data());
    glColorPointer(4, GL_FLOAT, stride, vertices.data() + 2);
    glVertexPointer(3, GL_FLOAT, stride, vertices.data() + 6);
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(vertices.size() / spriteVertexFloats));
    glPopClientAttrib();
    glColor4f(1, 1, 1, 1);
}

namespace {

// The cube's faces, wound counter-clockwise seen from outside (the view culls the others): per
// face the axis and sign of its normal and, per vertex, the corner of vesk::Box::corner's
// numbering.
struct CubeFace {
    int axis;
    float sign;
    int corner[4];
};

std::array<CubeFace, 6> cubeFaces()
{
    const std::array<float, vesk::boxQuadFloatCount> quads =
        vesk::boxToQuads(vesk::vector4(1.0f, 1.0f, 1.0f, 1.0f), vesk::vector4(-1.0f, -1.0f, -1.0f, 1.0f));
    std::array<CubeFace, 6> faces;
    for (int f = 0; f < 6; ++f) {
        const float* v = quads.data() + f * 24;
        faces[f].axis = v[0] != 0.0f ? 0 : v[1] != 0.0f ? 1 : 2;
        faces[f].sign = v[faces[f].axis] < 0.0f ? -1.0f : 1.0f;
        for (int k = 0; k < 4; ++k, v += 6)
            faces[f].corner[k] = (v[3] < 0 ? 1 : 0) | (v[4] < 0 ? 2 : 0) | (v[5] < 0 ? 4 : 0);
    }
    return faces;
}

} // namespace

void Fraction::Drawer::appendCube(const vesk::matrix44& m, const float colour[4], const Sight* sight,
                                  std::vector<float>& out)
{
    static const std::array<CubeFace, 6> faces = cubeFaces();
    // Every corner is ±halfEdge along each of the matrix's first three columns plus the fourth,
    // and every face normal a column or its negative. Summed in the order of the matrix product
    // they are the very floats that transforming each corner and normal gives, for a fraction of
    // the work: this runs for every piece in every frame.
    vesk::vector4 column[3], scaled[3];
    for (int k = 0; k < 3; ++k) {
        column[k] = vesk::vector4(m.m[4 * k], m.m[4 * k + 1], m.m[4 * k + 2], m.m[4 * k + 3]);
        scaled[k] = column[k] * halfEdge;
    }
    const vesk::vector4 origin(m.m[12], m.m[13], m.m[14], m.m[15]);
    vesk::vector4 corners[8];
    for (int i = 0; i < 8; ++i) {
        const vesk::vector4 x = (i & 1) ? -scaled[0] : scaled[0];
        const vesk::vector4 y = (i & 2) ? -scaled[1] : scaled[1];
        const vesk::vector4 z = (i & 4) ? -scaled[2] : scaled[2];
        corners[i] = ((x + y) + z) + origin;
    }
    if (sight && outsideView(sight->clip, corners, 8))
        return;
    for (const CubeFace& face : faces) {
        vesk::vector4 n = column[face.axis] * face.sign;
        n.w = 0.0f;
        if (sight && !facesEye(*sight, n, corners[face.corner[0]]))
            continue;
        for (int k = 0; k < 4; ++k) {
            const vesk::vector4& p = corners[face.corner[k]];
            out.insert(out.end(), {colour[0], colour[1], colour[2], colour[3], n.x, n.y, n.z, p.x, p.y, p.z});
        }
    }
}

void Fraction::Drawer::draw()
{
    drawCalls_ = 0;
    if (!Services::hasGraphics())
        return;
    constexpr int floatsPerVertex = 10;
    // A cube never shows more than three faces, and many pieces fly outside the view. Leaving out
    // what cannot show before GL sees it spares most of what a software renderer spends on debris.
    Sight sight;
    const bool culled = currentViewSight(sight);
    vertices_.clear();
    for (Fraction* piece : getPieces()) {
        if (piece->isKilled())
            continue;
        // Grey at rest, white-hot orange while flung.
        const float g = piece->getGlow() / 1.2f;
        const float colour[4] = {0.65f + 0.35f * g, 0.65f + 0.05f * g, 0.7f - 0.5f * g, 1.0f};
        appendCube(piece->getMatrix(), colour, culled ? &sight : nullptr, vertices_);
    }
    if (vertices_.empty())
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_CURRENT_BIT);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    const GLsizei stride = floatsPerVertex * sizeof(float);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glColorPointer(4, GL_FLOAT, stride, vertices_.data());
    glNormalPointer(GL_FLOAT, stride, vertices_.data() + 4);
    glVertexPointer(3, GL_FLOAT, stride, vertices_.data() + 7);
    const auto vertexCount = static_cast<int>(vertices_.size() / floatsPerVertex);
    drawQuadArrays(vertexCount);
    ++drawCalls_;
    glPopClientAttrib();
    glPopAttrib();
    glColor4f(1, 1, 1, 1);
    // A big batch is the heaviest part of a busy frame: a software renderer then fills it while
    // the rest is sent. A flush costs a little of its own, so small batches go with the frame.
    constexpr int bigBatch = 2000;
    if (vertexCount >= bigBatch)
        glFlush();
}

void Shine::draw()
{
    if (!Services::hasGraphics() || length_ <= 0.0f)
        return;
    const vesk::vector4& p = getPosition();
    const vesk::vector4 side(-direction_.y, direction_.x, 0.0f, 0.0f);
    const vesk::vector4 end = p + direction_ * length_;
    const vesk::vector4 a = end + side * (length_ * 0.05f);
    const vesk::vector4 b = end - side * (length_ * 0.05f);
    AdditiveState state;
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_TRIANGLES);
    glColor4f(1, 1, 1, alpha_);
    glVertex3f(p.x, p.y, p.z);
    glColor4f(1, 1, 1, 0);
    glVertex3f(a.x, a.y, a.z);
    glVertex3f(b.x, b.y, b.z);
    glEnd();
    glColor4f(1, 1, 1, 1);
}

void DamageFlash::draw()
{
    if (!Services::hasGraphics() || intensity_ <= 0.0f)
        return;
    vesk::vector4 s;
    if (!screenPositionOf(getPosition(), s))
        return;
    ScreenSpace screen;
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    const bool textured = bindEffectTexture("damage.png");
    if (textured) {
        glEnable(GL_TEXTURE_2D);
        sgui::setColor(sgui::Color(1, 1, 1, intensity_));
    } else {
        sgui::setColor(sgui::Color(1, 0, 0, intensity_ * 0.5f));
    }
    sgui::fillRect(sgui::Rect(s.x + 640, s.x - 640, s.y - 480, s.y + 480));
}

void Warning::draw()
{
    if (!Services::hasGraphics())
        return;
    ScreenSpace screen;
    const float h = getBandHalfHeight();
    if (glBlendEquation) {
        glBlendEquation(GL_FUNC_REVERSE_SUBTRACT);
        glBlendFunc(GL_ONE, GL_ONE);
        sgui::setColor(sgui::Color(0.8f, 0.8f, 0.6f, 1));
        fillBand(0, vesk::screenWidth, 200, h);
        glBlendEquation(GL_FUNC_ADD);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        sgui::setColor(sgui::Color(0, 0, 0, 0.6f));
        fillBand(0, vesk::screenWidth, 200, h);
    }
    const float alpha = getTextAlpha();
    if (bindEffectTexture("warning.png")) {
        glEnable(GL_TEXTURE_2D);
        sgui::setColor(sgui::Color(1, 1, 1, std::min(alpha * 1.3f, 1.0f)));
        sgui::fillRect(sgui::Rect(420, 220, 155, 205));
        glDisable(GL_TEXTURE_2D);
    }
    sgui::setColor(sgui::Color(1, 1, 1, alpha));
    const float lines[3] = {170, 215, 240};
    for (std::size_t i = 0; i < texts_.size(); ++i)
        drawCentredLine(texts_[i], getShown(i), 320, lines[i]);
    sgui::setColor(sgui::Color(1, 1, 1, 1));
}

void StageResult::draw()
{
    if (!Services::hasGraphics())
        return;
    ScreenSpace screen;
    const float alpha = getTextAlpha();
    sgui::setColor(sgui::Color(0, 0, 0, 0.6f * alpha / 0.7f));
    fillBand(0, 400, 240, getBandHalfHeight());
    sgui::setColor(sgui::Color(1, 1, 1, alpha));
    for (std::size_t i = 0; i < texts_.size(); ++i)
        drawCentredLine(texts_[i], getShown(i), 200, 130 + 20.0f * i);
    sgui::setColor(sgui::Color(1, 1, 1, 1));
}

void GameOver::draw()
{
    if (!Services::hasGraphics())
        return;
    ScreenSpace screen;
    sgui::setColor(sgui::Color(0, 0, 0, 0.8f));
    fillBand(0, vesk::screenWidth, 240, getBandHalfHeight());
    sgui::setColor(sgui::Color(1, 1, 1, getTextAlpha()));
    drawCentredLine(texts_[0], getShown(0), 320, 240);
    sgui::setColor(sgui::Color(1, 1, 1, 1));
}

} // namespace trenzel
