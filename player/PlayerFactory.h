#pragma once
// The ship of a player slot, as the game creates it at the start of a stage and again when the
// continue screen (or a multi-player respawn) revives the slot.

#include <string>

#include "input/IInput.h"
#include "vesk/Object.h"

namespace trenzel {

class Player;

// A Player for the slot, flown by an InputControler on the input, registered with the current
// game. The caller then sets its position.
Player* createPlayer(int index, const std::string& name, const vesk::Ref<IInput>& input);

} // namespace trenzel
