// The GL side of the boss HUD. Nothing here runs in the game's step, and without a GL context
// (headless) nothing draws.

#include <GL/glew.h>

#include <cstdio>
#include <string>

#include "content/BossBase.h"
#include "sgui/App.h"
#include "sgui/Drawing.h"
#include "sgui/Font.h"
#include "world/Game.h"
#include "world/Services.h"

namespace trenzel {

void BossBase::drawBar(float left, float right, float top, float bottom, const vesk::vector4& rgba)
{
    sgui::setColor(sgui::Color(rgba.x, rgba.y, rgba.z, rgba.w));
    sgui::fillRect(sgui::Rect(right, left, top, bottom));
}

void BossBase::draw()
{
    if (!Services::hasGraphics())
        return;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, 640, 480, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    char seconds[16];
    std::snprintf(seconds, sizeof seconds, "%d", getSecondsLeft());
    const std::string text(seconds);
    sgui::setColor(sgui::Color(1, 1, 1, 1));
    sgui::App* app = sgui::App::instance();
    // A replay shows its position at the top centre; the seconds then go under the bars.
    const float top = Game::getReplayClient() ? 30.0f : 2.0f;
    sgui::drawText(app ? app->getDefaultFont() : nullptr, std::wstring(text.begin(), text.end()),
                   sgui::Rect(640, 0, top, top + 18.0f), sgui::ALIGN_HCENTER | sgui::ALIGN_TOP);
    drawBar(25, 575, 22, 27, vesk::vector4(0, 0, 0, 0.5f));
    const float life = getCoreLife() > 0.0f ? getCoreLife() : 0.0f;
    drawBar(25, 25 + 550 * life / maxLife_, 23, 26, coreBar_.get());
    drawHudParts();
    sgui::setColor(sgui::Color(1, 1, 1, 1));

    glPopAttrib();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

} // namespace trenzel
