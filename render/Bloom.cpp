/*
 * Draws the glow as a chain that starts in draw(). It takes the game's back copy, makes the
 * program and buffers if they are missing, lets blurLevel() blur the copy once per level, sums the
 * levels in base_ and stretches base_ over the screen as compositeRect() says. The steps hand over
 * through levelA_ and base_, so their order is fixed. GL state is shared with everything else that
 * draws, which is why draw() sets it up first and puts it back in order at the end.
 */
#include "render/Bloom.h"

#include <stdexcept>
#include <utility>

#include <GL/glew.h>

#include "config/Config.h"
#include "media/IResource.h"
#include "render/FrameBuffer.h"
#include "render/FrameDistortion.h"
#include "render/ScopedCapability.h"
#include "vesk/GLCapability.h"
#include "vesk/ScreenMatrix.h"
#include "vesk/ShaderObject.h"
#include "world/IGame.h"
#include "world/Services.h"

namespace trenzel {

namespace {

// The levels' shares of the composite: the finest at full strength.
constexpr float levelWeight[Bloom::levelCount] = {1.0f, 0.7f, 0.7f};

constexpr float screenW = static_cast<float>(vesk::screenWidth);
constexpr float screenH = static_cast<float>(vesk::screenHeight);

void drawWholeScreen()
{
    vesk::drawScreenRect(vesk::vector2(0, 0), vesk::vector2(1, 1), vesk::vector2(screenW, screenH),
                         vesk::vector2(0, 0));
}

bool blooming()
{
    const Config* config = Services::getConfig();
    return Services::hasGraphics() && config && config->shader() && config->bloom() > 0.001f;
}

} // namespace

// Example without power-of-two freedom: a 640 × 480 picture in a 1024 × 512 texture gives x1 = 640
// × 1024 / 640 = 1024 and y0 = −480 × 32 / 480 = −32, so the unused texels fall off the screen. An
// empty copy gets the plain screen, which avoids dividing by zero.
Bloom::Rect Bloom::compositeRect(const IFrameBuffer& back, bool nonPowerOfTwo)
{
    if (nonPowerOfTwo || back.getWidth() <= 0 || back.getHeight() <= 0)
        return Rect{0, 0, screenW, screenH};
    const float x1 = screenW * static_cast<float>(back.getAllocatedWidth()) / static_cast<float>(back.getWidth());
    const float y0 = -screenH * static_cast<float>(back.getAllocatedHeight() - back.getHeight()) /
                     static_cast<float>(back.getHeight());
    return Rect{0, y0, x1, screenH};
}

Bloom::Bloom() { getGame().registerObject(this); }

Bloom::~Bloom() = default;

void Bloom::onDestroy(DestroyMessage*) {}

void Bloom::createGLObjects()
{
    IResource* resource = Services::getResource();
    vesk::Ref<vesk::ShaderObject> shader(resource->createFragmentShader("bloom.fsh"));
    if (!shader)
        throw std::runtime_error("Bloom::draw(): bloom.fsh: shader not made");
    vesk::Ref<vesk::ProgramObject> program(new vesk::ProgramObject);
    program->attach(shader);
    program->link();
    base_ = new vesk::FrameBufferObject(baseWidth, baseHeight, GL_COLOR_BUFFER_BIT);
    // Halves the size at each level: 240 × 180, 120 × 90 and 60 × 45.
    for (int i = 0, divisor = 1; i < levelCount; ++i, divisor *= 2) {
        levelA_[i] = new vesk::FrameBufferObject(baseWidth / divisor, baseHeight / divisor, GL_COLOR_BUFFER_BIT);
        levelB_[i] = new vesk::FrameBufferObject(baseWidth / divisor, baseHeight / divisor, GL_COLOR_BUFFER_BIT);
    }
    // Set last, because draw() takes a non-null program_ to mean that everything exists. If an
    // earlier step throws, the next draw tries again.
    program_ = program;
}

// Pass 1 keeps the bright parts of the copy at the level's size, passes 2 and 3 blur them; each
// reads what the one before wrote, so the result ends in A.
void Bloom::blurLevel(int level, IFrameBuffer& back)
{
    vesk::FrameBufferObject* a = levelA_[level].get();
    vesk::FrameBufferObject* b = levelB_[level].get();
    // Each pass replaces its target.
    ScopedCapability replace(GL_BLEND, false);
    program_->enable();
    program_->setUniform("width", static_cast<float>(a->getAllocatedWidth()));
    program_->setUniform("height", static_cast<float>(a->getAllocatedHeight()));
    back.bind();
    for (int pass = 1; pass <= 3; ++pass) {
        if (pass > 1) {
            // Pass 1 writes A from the back copy; the swap makes pass 2 read A and write B, and
            // the second swap makes pass 3 read B and write A.
            std::swap(a, b);
            glBindTexture(GL_TEXTURE_2D, b->getTexture());
        }
        a->enable();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        program_->setUniform("pass", pass);
        drawWholeScreen();
        a->disable();
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    program_->disable();
}

void Bloom::draw()
{
    if (!copyPrepared_ && isFrameDistortionOn()) {
        copyPrepared_ = true;
        getGame().getBackCopy();
    }
    if (!blooming())
        return;
    IFrameBuffer* back = getGame().getBackCopy();
    if (!back || !Services::getResource())
        return;
    if (!program_)
        createGLObjects();
    const float strength = Services::getConfig()->bloom();

    GLfloat clear[4] = {0, 0, 0, 0};
    // Saved because the passes below change the clear colour that the rest of the frame uses.
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    ScopedCapability noFog(GL_FOG, false);
    ScopedCapability blend(GL_BLEND, true);
    glDisable(GL_LIGHTING);
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(1, 1, 1, 1);

    for (int i = 0; i < levelCount; ++i)
        blurLevel(i, *back);

    // Adds each level onto the cleared base, scaled by its alpha: a strength of 0.5 gives shares
    // of 0.5, 0.35 and 0.35. The same additive mode then lays the sum over the screen.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    base_->enable();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    for (int i = 0; i < levelCount; ++i) {
        glColor4f(1, 1, 1, strength * levelWeight[i]);
        glBindTexture(GL_TEXTURE_2D, levelA_[i]->getTexture());
        drawWholeScreen();
        glBindTexture(GL_TEXTURE_2D, 0);
        glColor4f(1, 1, 1, 1);
    }
    base_->disable();

    lastRect_ = compositeRect(*back, vesk::areNpotTexturesAvailable());
    glBindTexture(GL_TEXTURE_2D, base_->getTexture());
    vesk::drawScreenRect(vesk::vector2(0, 0), vesk::vector2(1, 1), vesk::vector2(lastRect_.x1, lastRect_.y1),
                         vesk::vector2(lastRect_.x0, lastRect_.y0));

    // The blend function, depth and lighting return to fixed values, not to saved ones.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_LIGHTING);
}

} // namespace trenzel
