#pragma once
// A fingerprint of what a game shows: two runs that compute the same frames give the same hash.

#include <cstdint>

namespace trenzel {
class Game;
} // namespace trenzel

namespace trenzel::headless {

// FNV-1a over the frame, the bits of the score, the combo, and for every object in id order its
// id, kind, the bits of its position (x, y, z) and of its life (0 for objects without one);
// effects only by id and kind, since they move by the visual generator. Ids count from idBase:
// object ids are never reused within a process, so a second game in the same process compares
// with the first when each passes the last id taken before it began.
std::uint64_t hashState(trenzel::Game& game, unsigned idBase = 0);

} // namespace trenzel::headless
