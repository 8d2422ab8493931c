// The GL side of the last boss: the core's hot heart, the armour's dim glow, the pendulums' red
// trails and the laser bars' halo. Nothing here runs in the game's step, and without a GL
// context (headless) nothing draws.

#include <GL/glew.h>

#include "content/stage5/BossParts.h"
#include "content/stage5/LaserBar.h"
#include "content/stage5/Pendulum.h"
#include "player/WeaponDrawing.h"
#include "world/ObjectDraw.h"
#include "world/Services.h"

namespace trenzel::stage5 {

namespace {

const float none[4] = {0.0f, 0.0f, 0.0f, 1.0f};

void emit(const vesk::vector4& rgba)
{
    const float glow[4] = {rgba.x, rgba.y, rgba.z, rgba.w};
    setEmission(glow);
}

} // namespace

void Boss::Core::draw()
{
    if (glowing_) {
        emit(glow_);
        Enemy::draw();
        setEmission(none);
        return;
    }
    // The mode's own glow while invincible or just switched, and the hit flash, go first.
    if (isInvincibleMode() || getInvincibleEmission().x > 0.01f || isFlashing()) {
        Base::draw();
        return;
    }
    emit(vesk::vector4(0.6f, 0.08f, 0.2f, 1.0f));
    Enemy::draw();
    setEmission(none);
}

void Boss::CoreParts::draw()
{
    emit(glowing_ ? glow_ : vesk::vector4(0.12f, 0.1f, 0.22f, 1.0f));
    ChildEnemy::draw();
    setEmission(none);
}

void Pendulum::draw()
{
    BasicGround::draw();
    if (!Services::hasGraphics())
        return;
    DrawState state;
    beginEffect(true, true);
    const vesk::vector4 colour =
        isKnocked() ? vesk::vector4(1.0f, 0.8f, 0.4f, 0.8f) : vesk::vector4(1.0f, 0.3f, 0.3f, 0.6f);
    const std::vector<vesk::vector4> tips(getTipTrail().begin(), getTipTrail().end());
    drawBeam(tips, getTrailWidth(), textureNamed("rray.png"), colour);
}

void LaserBar::draw()
{
    BasicGround::draw();
    if (!Services::hasGraphics())
        return;
    DrawState state;
    beginEffect(true, true);
    // A halo along the bar, its ends from the bar's own frame.
    const vesk::matrix44 m = getMatrix();
    const vesk::vector4 a = vesk::transformPoint(m, vesk::vector4(-halfLength, 0.0f, 0.0f, 1.0f));
    const vesk::vector4 b = vesk::transformPoint(m, vesk::vector4(halfLength, 0.0f, 0.0f, 1.0f));
    const vesk::vector4 colour =
        isKnocked() ? vesk::vector4(1.0f, 1.0f, 0.6f, 0.9f) : vesk::vector4(0.6f, 0.8f, 1.0f, 0.9f);
    drawBeam({a, b}, 30.0f, textureNamed("laser.png"), colour);
}

} // namespace trenzel::stage5
