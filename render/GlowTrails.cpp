/*
 * Renders glowing trails through a chain of off-screen buffers, each pass reading the picture the
 * one before it wrote. prepare() must have returned true before either draw method runs, since the
 * passes use its buffers and glow programme unchecked. Both draw methods end in drawPasses() and
 * differ only in whether a scene programme is in use around the callback. The two trail buffers
 * carry the picture from frame to frame, so each call depends on the one before.
 */
#include "render/GlowTrails.h"

#include <GL/glew.h>

#include <utility>

#include "config/Config.h"
#include "media/IResource.h"
#include "vesk/FrameBufferObject.h"
#include "vesk/ProgramObject.h"
#include "vesk/ScreenMatrix.h"
#include "vesk/ShaderObject.h"
#include "world/Services.h"

namespace trenzel {

namespace {

constexpr float screenWidth = 640;
constexpr float screenHeight = 480;
constexpr int glowSize = 256;
const float glowColor[3] = {0.3f, 0.3f, 1};

// The whole screen, or the rectangle grown by (dx, dy) on every side, texture (0, 0)–(1, 1).
void drawScreen(float dx = 0, float dy = 0)
{
    // An offset of (32, 24) gives a rectangle from (-32, -24) to (672, 504), which is 704 × 528 or
    // 1.1 times the screen about its centre.
    vesk::drawScreenRect(vesk::vector2(0, 0), vesk::vector2(1, 1),
                         vesk::vector2(screenWidth + dx, screenHeight + dy), vesk::vector2(-dx, -dy));
}

void bindBufferTexture(const vesk::FrameBufferObject& buffer) { glBindTexture(GL_TEXTURE_2D, buffer.getTexture()); }

} // namespace

GlowTrails::GlowTrails(Settings settings) : settings_(std::move(settings)) {}

GlowTrails::~GlowTrails() = default;

bool GlowTrails::wanted()
{
    const Config* config = Services::getConfig();
    // Without a configuration the answer is no.
    return config && config->shader() && !config->simpleBg();
}

bool GlowTrails::prepare()
{
    // The glow programme is stored last of all, so it doubles as the mark that everything is made.
    // If a shader fails and raises, it is still null and the next call starts over.
    if (glowProgram_)
        return true;
    IResource* resource = Services::getResource();
    if (!resource)
        return false;
    vesk::Ref<vesk::ProgramObject> scene;
    // One shader name is enough to make the programme. With both empty, sceneProgram_ stays null,
    // and draw(), which dereferences it, must not be called; drawWithoutProgram() is the one to
    // use.
    if (!settings_.sceneVertexShader.empty() || !settings_.sceneFragmentShader.empty()) {
        scene = new vesk::ProgramObject;
        scene->attach(resource->createVertexShader(settings_.sceneVertexShader));
        scene->attach(resource->createFragmentShader(settings_.sceneFragmentShader));
        scene->link();
    }
    vesk::Ref<vesk::ProgramObject> glow(new vesk::ProgramObject);
    glow->attach(resource->createFragmentShader(settings_.glowShader));
    glow->link();

    scene_ = new vesk::FrameBufferObject(640, 480, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (vesk::Ref<vesk::FrameBufferObject>& trail : trails_) {
        trail = new vesk::FrameBufferObject(640, 480, GL_COLOR_BUFFER_BIT);
        // The first frame reads a trail buffer that no frame has drawn yet, so both start out
        // black.
        trail->enable();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        trail->disable();
    }
    glClearColor(0, 0, 0, 0);
    glow1_ = new vesk::FrameBufferObject(glowSize, glowSize, GL_COLOR_BUFFER_BIT);
    glow2_ = new vesk::FrameBufferObject(glowSize, glowSize, GL_COLOR_BUFFER_BIT);
    sceneProgram_ = scene;
    glowProgram_ = glow;
    return true;
}

void setCameraInverse(vesk::ProgramObject& program, const float* inverseModelview)
{
    // glUniform writes to the programme in use, so this one must be enabled first, as it is inside
    // draw()'s callback. GL_FALSE takes the sixteen floats column by column, GL's own matrix
    // order.
    glUniformMatrix4fvARB(program.getUniformLocation("icam"), 1, GL_FALSE, inverseModelview);
}

void GlowTrails::draw(const std::function<void(vesk::ProgramObject&)>& drawScene, float glowAlpha)
{
    drawPasses(
        [&] {
            sceneProgram_->enable();
            drawScene(*sceneProgram_);
            sceneProgram_->disable();
        },
        glowAlpha);
}

void GlowTrails::drawWithoutProgram(const std::function<void()>& drawScene, float glowAlpha)
{
    drawPasses(drawScene, glowAlpha);
}

void GlowTrails::drawPasses(const std::function<void()>& drawScene, float glowAlpha)
{
    // 1. The pieces with their lit line patterns into the scene buffer.
    scene_->enable();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(0, 0, 0, 0);
    glEnable(GL_TEXTURE_2D);
    drawScene();
    glDisable(GL_TEXTURE_2D);
    scene_->disable();

    // 2. The trails: last frame's, enlarged three times and darkened, plus this frame's scene.
    vesk::FrameBufferObject& last = *trails_[static_cast<std::size_t>(trail_)];
    // With trail_ at 0, this frame reads buffer 0 and writes buffer 1; the next reads 1 and writes
    // 0.
    trail_ = 1 - trail_;
    vesk::FrameBufferObject& trails = *trails_[static_cast<std::size_t>(trail_)];
    trails.enable();
    glEnable(GL_TEXTURE_2D);
    bindBufferTexture(last);
    glColor4f(1, 1, 1, 1);
    // The target is not cleared and still holds the picture of two frames ago, so last frame's is
    // laid over it at full size before the enlarged copies.
    drawScreen();
    glColor4f(1, 1, 1, settings_.trailAlpha);
    for (const vesk::vector2& offset : settings_.trailOffsets)
        drawScreen(offset.x, offset.y);
    glDisable(GL_TEXTURE_2D);
    // The black rectangle scales what is there by 1 - fadeAlpha: 0.1 would leave 0.9 of the
    // brightness. It comes before the scene is added, so that only older pictures darken and the
    // new pieces do not.
    glColor4f(0, 0, 0, settings_.fadeAlpha);
    drawScreen();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(GL_TEXTURE_2D);
    bindBufferTexture(*scene_);
    glColor4f(1, 1, 1, settings_.sceneAlpha);
    drawScreen();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    trails.disable();

    // 3. The trails onto the screen.
    bindBufferTexture(trails);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor4f(1, 1, 1, 1);
    drawScreen();

    // 4. The glow, across and then down, at 256 × 256.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glowProgram_->enable();
    glowProgram_->setUniform("width", static_cast<float>(glow1_->getAllocatedWidth()));
    glowProgram_->setUniform("height", static_cast<float>(glow1_->getAllocatedHeight()));
    glow1_->enable();
    // Nothing is bound for this pass because the trails' texture is still bound from step 3.
    // Another bind in between would change what gets blurred.
    glowProgram_->setUniform("pass", 1);
    drawScreen();
    glow1_->disable();
    // After the swap glow2_ holds the first pass's result and glow1_ is free to be drawn into, so
    // the finished blur is in glow1_ every time. Both have the same size, so the width and height
    // uniforms stay right.
    std::swap(glow1_, glow2_);
    bindBufferTexture(*glow2_);
    glow1_->enable();
    glowProgram_->setUniform("pass", 2);
    drawScreen();
    glow1_->disable();
    glowProgram_->disable();

    // 5. The glow onto the screen.
    bindBufferTexture(*glow1_);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor4f(glowColor[0], glowColor[1], glowColor[2], glowAlpha);
    drawScreen();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, 1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    ++frames_;
}

} // namespace trenzel
