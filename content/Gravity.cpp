/*
 * Pulls nearby solids by sending each an acceleration message every frame, and asks for its own
 * removal when its time is up.
 */
#include "content/Gravity.h"

#include <algorithm>
#include <vector>

#include "content/GlowSprite.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"

namespace trenzel {

Gravity::Gravity(const vesk::vector4& centre, float radius) : radius_(radius)
{
    setPosition(vesk::vector4(centre.x, centre.y, centre.z, 1));
    getGame().registerObject(this);
}

void Gravity::onUpdate(UpdateMessage* message)
{
    HavePosition<IEffect>::onUpdate(message);
    ++frame_;
    // Frames 1 to 360 pull; the 361st update only sends the kill.
    if (frame_ > lifetime) {
        getMessageServer()->sendKill(this, this);
        return;
    }
    const vesk::vector4 centre = getPosition();
    // A copy: the query's list is the thread's and lasts only until its next query.
    const std::vector<GameObject*> near = getGame().getSolidsNear(centre, radius_, 0);
    IMessageServer* server = getMessageServer();
    for (GameObject* o : near) {
        if (o->isKilled())
            continue;
        vesk::vector4 d = o->getPosition() - centre;
        d.z = 0.0f;
        d.w = 0.0f;
        const float distance = vesk::length(d);
        // At the centre there is no way to pull.
        if (distance > radius_ || !(distance > 0.0f))
            continue;
        // The offset is made unit length, then reversed: a solid at (30, 40) from the centre, 50
        // away, gets (-0.021, -0.028).
        server->sendAccel(this, o, d / distance * -strength);
    }
}

void Gravity::draw()
{
    // Alpha climbs evenly to 0.3 at frame 60; at frame 30 it is 0.15.
    const float alpha = 0.3f * std::min(static_cast<float>(frame_) / 60.0f, 1.0f);
    drawGlowSprite("gravity.png", getPosition(), radius_, -3.0f * static_cast<float>(frame_), alpha);
}

} // namespace trenzel
