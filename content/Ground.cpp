/*
 * Builds solid boxes that explode when destroyed and can be drawn with a glow. BasicGround does
 * the work, and Ground only adds its parent layer.
 */
#include "content/Ground.h"

#include "content/EnemyOperations.h"
#include "world/Globals.h"
#include "world/IGame.h"
#include "world/Message.h"
#include "world/ObjectDraw.h"

namespace trenzel {

BasicGround::BasicGround()
{
    setBound(vesk::Box(vesk::vector4(2000.0f, 2000.0f, 2000.0f, 1.0f), vesk::vector4(-2000.0f, -2000.0f, -2000.0f, 1.0f)));
    getGame().registerObject(this);
}

void BasicGround::onDestroy(DestroyMessage* message)
{
    Base::onDestroy(message);
    const vesk::Box box = getBox();
    const vesk::matrix44 transform = getMatrix();
    // Other flags leave out the debris but keep the explosions.
    if (message->getFlags() == DestroyMessage::NORMAL)
        spawnDebris(debrisCountFor(getVolume(), currentMode()), box, transform);
    spawnExplosions(box, transform, explosionCountFor(getVolume()), 1.5f);
}

void BasicGround::draw()
{
    const bool glowing = emission_.x > 0.0f || emission_.y > 0.0f || emission_.z > 0.0f;
    if (glowing) {
        const float glow[4] = {emission_.x, emission_.y, emission_.z, emission_.w};
        // Qualified because the member setEmission hides the free function.
        trenzel::setEmission(glow);
    }
    Base::draw();
    if (glowing) {
        // Emission is drawing state and would otherwise tint what is drawn next.
        const float none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        trenzel::setEmission(none);
    }
}

Ground::Ground() { setParent(Globals::getInstance()); }

} // namespace trenzel
