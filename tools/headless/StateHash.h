#pragma once
// The runner's state hash is the game's own (world/StateHash.h), which network games exchange.

#include "world/StateHash.h"

namespace trenzel::headless {

// trenzel::hashState: the fingerprint the runner prints.
std::uint64_t hashState(trenzel::Game& game, unsigned idBase = 0);

} // namespace trenzel::headless
