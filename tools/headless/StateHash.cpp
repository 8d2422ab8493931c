/*
 * Forwards to trenzel::hashState, qualified because this namespace declares the same name.
 */
#include "tools/headless/StateHash.h"

namespace trenzel::headless {

std::uint64_t hashState(Game& game, unsigned idBase) { return trenzel::hashState(game, idBase); }

} // namespace trenzel::headless
