// The GL side of the stage 2 boss: its core's blue body. Nothing here runs in the game's step,
// and without a GL context (headless) nothing draws.

#include <GL/glew.h>

#include "content/stage2/BossCore.h"
#include "world/ObjectDraw.h"
#include "world/Services.h"

namespace trenzel::stage2 {

void Boss::Core::draw()
{
    const bool tinted = Services::hasGraphics() && !isFlashing();
    if (tinted) {
        static const float blue[4] = {0.3f, 0.3f, 1.0f, 0.8f};
        glPushAttrib(GL_LIGHTING_BIT);
        glMaterialfv(GL_FRONT, GL_DIFFUSE, blue);
    }
    if (glowing_) {
        const float glow[4] = {glow_.x, glow_.y, glow_.z, glow_.w};
        setEmission(glow);
        HaveDirection<Enemy>::draw();
        const float none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        setEmission(none);
    } else {
        Base::draw();
    }
    if (tinted)
        glPopAttrib();
}

void Boss::CoreParts::draw()
{
    static const float amber[4] = {0.3f, 0.16f, 0.02f, 1.0f};
    setEmission(amber);
    Base::draw();
    static const float none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    setEmission(none);
}

} // namespace trenzel::stage2
