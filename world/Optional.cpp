/*
 * Constructing the object is enough to hand it to the game.
 */
#include "world/Optional.h"

#include "world/IGame.h"

namespace trenzel {

Optional::Optional() { getGame().registerObject(this); }

} // namespace trenzel
