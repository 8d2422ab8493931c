/*
 * Scans the current game's player slots for the live ship at the smallest squared distance from a
 * point, and falls back to slot 0 when only a position is asked for.
 */
#include "world/NearestPlayer.h"

#include "world/IGame.h"
#include "world/Kinds.h"

namespace trenzel {

IPlayer* nearestPlayer(const vesk::vector4& p)
{
    IGame& game = getGame();
    IPlayer* best = nullptr;
    float bestDistance = 0.0f;
    for (int i = 0; i < game.getPlayerCount(); ++i) {
        IPlayer* ship = game.getPlayer(i);
        if (!ship || ship->isKilled())
            continue;
        const float d = vesk::lengthSquared(ship->getPosition() - p);
        // The test of best comes first because the initial distance of 0 would beat every ship.
        if (!best || d < bestDistance) {
            best = ship;
            bestDistance = d;
        }
    }
    return best;
}

vesk::vector4 nearestPlayerPosition(const vesk::vector4& p)
{
    if (IPlayer* ship = nearestPlayer(p))
        return ship->getPosition();
    return getGame().getPlayerPosition(0);
}

} // namespace trenzel
