/*
 * Flies a fighter along one shared curve, built on the first call to path(), and adds a single
 * aimed burst once the path parameter reaches burstAt.
 */
#include "content/stage2/Fighter_Turn.h"

#include "content/stage2/Burst.h"
#include "world/NearestPlayer.h"

namespace trenzel::stage2 {

const FighterPath& Fighter_Turn::path()
{
    static const FighterPath turn({
        {0, 0, 0, 0, 0, 0},
        {-600, 0, -600, 0, -600, 0},
        {-650, 0, -650, -20, -650, -40},
        {-600, -40, -600, -40, -600, -40},
        {300, -40, 300, -40, 300, -40},
    });
    return turn;
}

void Fighter_Turn::onUpdate(UpdateMessage* message)
{
    Fighter_Path::onUpdate(message);
    // Fetched after the base update, so the tests below see the fighter as that step left it.
    Fighter* f = getObject();
    if (fired_ || !f || f->isKilled() || getParameter() < burstAt)
        return;
    fired_ = true;
    const vesk::vector4 from = f->getPosition();
    vesk::vector4 to = nearestPlayerPosition(from) - from;
    to.w = 0.0f;
    new Burst(from, to, burstSpeed);
}

} // namespace trenzel::stage2
