#include "player/Player.h"

namespace trenzel {

void Player::draw() {}

} // namespace trenzel
