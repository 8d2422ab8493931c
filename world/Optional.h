#pragma once
// An invisible positioned object with no body (kind 0): stages, scenes and script actors.

#include "world/GameObject.h"
#include "world/HavePosition.h"

namespace trenzel {

class Optional : public HavePosition<GameObject> {
public:
    // Registers with the current game, which owns it from then on.
    Optional();
};

} // namespace trenzel
