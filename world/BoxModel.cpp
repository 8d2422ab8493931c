/*
 * Registers on construction; its negative draw priority keeps it off the game's draw list.
 */
#include "world/BoxModel.h"

#include "world/IGame.h"

namespace trenzel {

BoxModel::BoxModel() { getGame().registerObject(this); }

float BoxModel::getDrawPriority() { return -1.0f; }

} // namespace trenzel
