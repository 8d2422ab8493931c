// The GL side of the stage backgrounds. Nothing here runs in the game's step, and without a GL
// context (headless) nothing draws.

#include <GL/glew.h>

#include "render/BackgroundBase.h"
#include "render/BoxBackground.h"
#include "render/LineWalks.h"
#include "render/Stage1Background.h"
#include "render/Stage2Background.h"
#include "render/Stage3Background.h"
#include "render/Stage4Background.h"
#include "vesk/Camera.h"
#include "vesk/Fog.h"
#include "vesk/Material.h"
#include "vesk/MatrixSaver.h"
#include "vesk/ScreenMatrix.h"
#include "world/ObjectDraw.h"
#include "world/Services.h"

namespace trenzel {

void BackgroundBase::drawFadeOverlay()
{
    const float alpha = getFadeAlpha();
    if (alpha <= 0)
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0, 0, 0, alpha);
    {
        vesk::ScreenMatrix screen(static_cast<float>(vesk::screenWidth), static_cast<float>(vesk::screenHeight));
        vesk::drawScreenRect(vesk::vector2(0, 0), vesk::vector2(1, 1),
                             vesk::vector2(static_cast<float>(vesk::screenWidth), static_cast<float>(vesk::screenHeight)),
                             vesk::vector2(0, 0));
    }
    glPopAttrib();
    glColor4f(1, 1, 1, 1);
}

template <class Blocks, class AfterScene>
void BoxBackground::drawFrame(const Blocks& blocks, AfterScene&& afterScene)
{
    if (!Services::hasGraphics())
        return;
    placeCamera();
    {
        vesk::ModelviewMatrixSaver modelview;
        vesk::ProjectionMatrixSaver projection;
        camera_.apply();
        fog_.enable();
        material_.apply();
        // One batch of the faces that can show: a third of stage 1's slabs lie outside the view,
        // and half of each box's faces turn away. A draw call per box costs more than its pixels.
        ViewSight sight;
        const bool culled = currentViewSight(sight);
        quads_.clear();
        for (const auto& block : blocks)
            appendPlacedQuads(block->getMatrix(), block->getMesh().data(), boxVertexCount, culled ? &sight : nullptr,
                              quads_);
        drawPlacedQuads(quads_);
        // What every other lit object expects to find.
        vesk::Material().apply();
        fog_.disable();
    }
    afterScene();
    drawFadeOverlay();
    // The play field is drawn over the background, never into it.
    glClear(GL_DEPTH_BUFFER_BIT);
    // A software renderer then fills the boxes while the play field is still being sent, instead
    // of after the whole frame: about 8% off a frame's draw under Mesa.
    glFlush();
}

namespace stage1 {

void Background::draw() { drawFrame(blocks_); }

} // namespace stage1

namespace stage2 {

LineTexture::LineTexture() : PaintedLineTexture(width, height, LineWalkRule{0.5f, vesk::vector2(0, 1), vesk::vector2(1, 0)}) {}

void Background::draw() { drawFrame(blocks_); }

} // namespace stage2

namespace stage3 {

void Background::draw()
{
    drewShaderPath_ = false;
    drawFrame(blocks_, [this] {
        drewShaderPath_ = GlowTrails::wanted() && glow_.prepare();
        if (drewShaderPath_)
            drawShaderPath();
    });
}

} // namespace stage3

namespace stage4 {

void Background::draw()
{
    drewShaderPath_ = false;
    if (!Services::hasGraphics())
        return;
    placeCamera();
    sortByDistance();
    // Nothing of the last frame shows through: the boxes stand on black, the fog's colour.
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    drawFrame(drawOrder_, [this] {
        drewShaderPath_ = GlowTrails::wanted() && glow_.prepare(lineTextures_);
        if (drewShaderPath_)
            drawShaderPath();
    });
}

} // namespace stage4

} // namespace trenzel
