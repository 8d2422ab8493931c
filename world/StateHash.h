#pragma once
// A fingerprint of what a game shows: two runs that compute the same frames give the same hash.
// The headless runner prints it, the replay tests compare it, and the machines of a network game
// exchange it to notice when they drift apart. It only reads the game.

#include <cstdint>

namespace trenzel {

class Game;

// What the hash reads as the life of objects that are no breakable enemy (the runner's rocks).
class HasLife {
public:
    virtual ~HasLife() = default;
    virtual float getLife() const = 0;
};

// FNV-1a over the frame, the bits of the score, the combo, and for every object in id order its
// id, kind, the bits of its position (x, y, z) and of its life (0 for objects without one);
// effects only by id and kind, since they move by the visual generator. Ids count from idBase:
// object ids are never reused within a process, so a second game in the same process compares
// with the first when each passes the last id taken before it began (Game::getIdBase()).
// KEEP IT AS IT IS: the runner's expected outputs and every peer's state lines are this hash.
std::uint64_t hashState(Game& game, unsigned idBase = 0);

} // namespace trenzel
