#pragma once
// The ships as the enemies and their weapons aim at them.

#include "vesk/vector4.h"

namespace trenzel {

class IPlayer;

// The live ship nearest to p (ties keep the lower slot), or null.
IPlayer* nearestPlayer(const vesk::vector4& p);
// That ship's position, or slot 0's last position when no ship lives.
vesk::vector4 nearestPlayerPosition(const vesk::vector4& p);

} // namespace trenzel
