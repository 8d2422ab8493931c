/*
 * Burns what stands inside a fixed ball, then fades. Each update advances the frame and, until the
 * duration is over, sends damage to the solids that overlap the ball; a solid inside for all of 60
 * frames is sent 30 in total.
 */
#include "content/MineBurst.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/GlowSprite.h"
#include "vesk/CollisionDetector.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"

namespace trenzel {

MineBurst::MineBurst(const vesk::vector4& centre, float radius, int duration)
    : duration_(duration), model_(vesk::vector4(centre.x, centre.y, centre.z, 1), radius)
{
    // model_ is set once from the same centre, so a burst moved later would still be tested at its
    // old place.
    setPosition(vesk::vector4(centre.x, centre.y, centre.z, 1));
    getGame().registerObject(this);
}

float MineBurst::getAlpha() const
{
    if (frame_ <= duration_)
        return 1.0f;
    // With a duration of 60, frame 62 gives 0.6; the burst kills itself at 65.
    return std::max(1.0f - static_cast<float>(frame_ - duration_) / fadeFrames, 0.0f);
}

void MineBurst::onUpdate(UpdateMessage* message)
{
    HavePosition<IBullet>::onUpdate(message);
    ++frame_;
    IMessageServer* server = getMessageServer();
    if (frame_ >= duration_ + fadeFrames) {
        server->sendKill(this, this);
        return;
    }
    if (frame_ > duration_)
        return;
    vesk::CollisionDetector detector;
    // A copy: the query's list is the thread's and lasts only until its next query.
    const std::vector<GameObject*> near = getGame().getSolidsNear(getPosition(), model_.getRadius(), 0);
    for (GameObject* o : near) {
        Solid* solid = toSolid(o);
        if (!solid || o->isKilled() || toFraction(o))
            continue;
        // The query only gathers candidates; the model test decides which of them burn.
        if (detector.detect(&model_, solid->getCollisionModel()))
            server->sendDamage(this, o, damagePerFrame, this);
    }
}

void MineBurst::draw()
{
    const double radians = static_cast<double>(frame_) * 47.0 * 3.14159265358979323846 / 180.0;
    const float size = 1.5f * getRadius() * (1.0f + 0.1f * static_cast<float>(std::sin(radians)));
    drawGlowSprite("burnerb.png", getPosition(), size, 0.0f, getAlpha());
}

} // namespace trenzel
