#include "render/FrameDistortion.h"

#include <algorithm>

#include <GL/glew.h>

#include "config/Config.h"
#include "render/FrameBuffer.h"
#include "render/ScopedCapability.h"
#include "vesk/ScreenMatrix.h"
#include "world/IGame.h"
#include "world/Services.h"

namespace trenzel {

namespace {

constexpr float screenW = static_cast<float>(vesk::screenWidth);
constexpr float screenH = static_cast<float>(vesk::screenHeight);

void drawCopy(float x0, float y0, float x1, float y1, float r, float g, float b, float alpha)
{
    IGame* game = getCurrentGame();
    // The picture so far in this frame, as the bloom took it (or taken now). The front buffer
    // would hold the last frame, but many drivers (Mesa's under Xvfb among them) never show a
    // swapped frame there, and a black copy would darken the screen at every impact.
    IFrameBuffer* copy = game ? game->getBackCopy() : nullptr;
    if (!copy || copy->getAllocatedWidth() <= 0 || copy->getAllocatedHeight() <= 0)
        return;
    ScopedCapability noFog(GL_FOG, false);
    ScopedCapability blend(GL_BLEND, true);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    copy->bind();
    glColor4f(r, g, b, alpha);
    // Only the part of the texture that holds the picture.
    const float s1 = static_cast<float>(copy->getWidth()) / static_cast<float>(copy->getAllocatedWidth());
    const float t1 = static_cast<float>(copy->getHeight()) / static_cast<float>(copy->getAllocatedHeight());
    vesk::drawScreenRect(vesk::vector2(0, 0), vesk::vector2(s1, t1), vesk::vector2(x1, y1), vesk::vector2(x0, y0));
    glColor4f(1, 1, 1, 1);
    copy->unbind();
    glDisable(GL_TEXTURE_2D);
}

} // namespace

bool isFrameDistortionOn()
{
    const Config* config = Services::getConfig();
    return Services::hasGraphics() && !(config && config->noBlur());
}

void drawImpactDistortion(float x, float y, float alpha)
{
    if (!isFrameDistortionOn() || alpha <= 0)
        return;
    const float x0 = -distortionStretch * x / screenW;
    const float y0 = -distortionStretch * y / screenH;
    const float x1 = screenW + distortionStretch * (screenW - x) / screenW;
    const float y1 = screenH + distortionStretch * (screenH - y) / screenH;
    drawCopy(x0, y0, x1, y1, 1.0f, 0.92f, 0.86f, alpha);
}

void drawDirectionalDistortion(float dx, float dy, float alpha)
{
    if (!isFrameDistortionOn() || alpha <= 0)
        return;
    const float x0 = std::min(0.0f, distortionStretch * dx);
    const float y0 = std::min(0.0f, distortionStretch * dy);
    const float x1 = screenW + std::max(0.0f, distortionStretch * dx);
    const float y1 = screenH + std::max(0.0f, distortionStretch * dy);
    drawCopy(x0, y0, x1, y1, 0.86f, 0.92f, 1.0f, alpha);
}

} // namespace trenzel
