/*
 * Gives box backgrounds their lens, fog and material once, at construction, and moves their camera
 * along with the game camera's target.
 */
#include "render/BoxBackground.h"

#include "world/IGame.h"

namespace trenzel {

BoxBackground::BoxBackground(float fogEnd, const vesk::vector4& eyeOffset, const vesk::vector4& lookOffset)
    : eyeOffset_(eyeOffset), lookOffset_(lookOffset)
{
    camera_.setFieldOfView(60);
    camera_.setFar(10000);
    fog_.setColor(vesk::vector4(0, 0, 0, 1));
    fog_.setEnd(fogEnd);
    material_.setAmbient(vesk::vector4(0.5f, 0.5f, 0.7f, 1));
    material_.setDiffuse(vesk::vector4(0.9f, 0.9f, 1, 1));
    material_.setShininess(30);
}

void BoxBackground::placeCamera()
{
    const vesk::vector4 target = getGame().getCamera()->getTarget();
    // With the target at (100, 0, 0), an eye offset of (-500, 450, 400) puts the eye at (-400,
    // 450, 400).
    const vesk::vector4 at(target.x, target.y, target.z, 1);
    camera_.setPosition(at + eyeOffset_);
    camera_.setTarget(at + lookOffset_);
}

} // namespace trenzel
