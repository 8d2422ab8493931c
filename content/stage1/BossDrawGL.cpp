// The GL side of the stage 1 boss: its HUD bars and the bound lasers. Nothing here runs in the
// game's step, and without a GL context (headless) nothing draws.

#include <GL/glew.h>

#include "content/stage1/Boss.h"
#include "content/stage1/BossGenerator.h"
#include "content/stage1/BoundLaser.h"
#include "world/Services.h"

namespace trenzel::stage1 {

// Shows a bar for each generator target still held. With no target left it draws one bar instead,
// whose length is the share window_ has of openFrames, 550 wide at the full value.
void Boss::drawHudParts()
{
    bool any = false;
    for (int i = 0; i < 2; ++i)
        if (GeneratorCollision* target = getTarget(i)) {
            any = true;
            // A target starts with life 100 and the slots lie 100 apart, so two full bars run from
            // 25 to 125 and from 125 to 225 without overlapping.
            const float left = 25.0f + 100.0f * static_cast<float>(i);
            const float life = target->getLife() > 0.0f ? target->getLife() : 0.0f;
            drawBar(left, left + life, 27, 32, generatorBars_[static_cast<std::size_t>(i)].get());
        }
    if (!any)
        drawBar(25, 25 + 550.0f * static_cast<float>(window_) / static_cast<float>(openFrames), 26, 28,
                vesk::vector4(1.0f, 0.6f, 0.0f, 0.6f));
}

void Boss::BoundLaser::draw()
{
    // A strip needs two points, and the head drawn from trail_.back() needs at least one.
    if (!Services::hasGraphics() || trail_.size() < 2)
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    // The glow is added to the picture without writing depth, so it hides nothing drawn after it.
    glDepthMask(GL_FALSE);
    glLineWidth(4.0f);
    glBegin(GL_LINE_STRIP);
    for (std::size_t i = 0; i < trail_.size(); ++i) {
        // Opacity rises from the oldest point to the newest: with eight points, from 0.125 to 1.
        const float a = static_cast<float>(i + 1) / static_cast<float>(trail_.size());
        glColor4f(1.0f, 0.35f, 0.6f, a);
        glVertex3f(trail_[i].x, trail_[i].y, trail_[i].z);
    }
    glEnd();
    glPointSize(8.0f);
    glBegin(GL_POINTS);
    glColor4f(1.0f, 0.8f, 0.9f, 1.0f);
    glVertex3f(trail_.back().x, trail_.back().y, trail_.back().z);
    glEnd();
    glPopAttrib();
    glColor4f(1, 1, 1, 1);
}

} // namespace trenzel::stage1
