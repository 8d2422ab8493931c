#include "content/DynamicGround.h"

namespace trenzel {

// Terrain stops when its script says so, not by decay: no speed limit to speak of.
DynamicGround::DynamicGround() { setSpeedLimit(1000.0f); }

} // namespace trenzel
