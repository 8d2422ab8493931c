#include "player/PlayerFactory.h"

#include "player/InputControler.h"
#include "player/Player.h"

namespace trenzel {

Player* createPlayer(int index, const std::string& name, const vesk::Ref<IInput>& input)
{
    // The ship holds the controller from the moment it attaches it.
    return new Player(index, name, new InputControler(input));
}

} // namespace trenzel
