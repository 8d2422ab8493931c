/*
 * Hands ship creation to createPlayer and reads a ship's aim back as the x and y of its direction.
 */
#include "player/PlayerHooks.h"

#include "input/IInput.h"
#include "player/Player.h"
#include "player/PlayerFactory.h"

namespace trenzel {

IPlayer* PlayerHooks::createShip(Game&, int index, const std::string& name, const vesk::Ref<IInput>& input)
{
    return createPlayer(index, name, input);
}

bool PlayerHooks::getShipAim(Game&, IPlayer* ship, float& x, float& y)
{
    // A null ship or another kind of IPlayer casts to null, and x and y stay untouched.
    const Player* player = dynamic_cast<const Player*>(ship);
    if (!player)
        return false;
    x = player->getDirection().x;
    y = player->getDirection().y;
    return true;
}

} // namespace trenzel
