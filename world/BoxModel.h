#pragma once
// A drawn box attached to a parent. Its owner draws it; the game's draw pass never does.

#include "world/Box.h"
#include "world/HaveParent.h"
#include "world/HavePosition.h"
#include "world/Kinds.h"

namespace trenzel {

class BoxModel : public HaveParent<Box<HavePosition<IEffect>>> {
public:
    // Registers with the current game.
    BoxModel();
    float getDrawPriority() override;
};

} // namespace trenzel
