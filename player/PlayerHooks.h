#pragma once
// Game hooks that make the real ships: a Player for every participant, and its aim for the
// input sampler's synthesised turns. The content's hooks derive from these.

#include "world/GameHooks.h"

namespace trenzel {

class PlayerHooks : public GameHooks {
public:
    IPlayer* createShip(Game& game, int index, const std::string& name, const vesk::Ref<IInput>& input) override;
    bool getShipAim(Game& game, IPlayer* ship, float& x, float& y) override;
};

} // namespace trenzel
