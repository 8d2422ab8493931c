#pragma once
// Stage 1's boss "constructor". For now a single armoured core that takes the hits; its parts
// and phase script come with the boss framework.

#include "content/BasicEnemy.h"
#include "world/HaveDirection.h"

namespace trenzel::stage1 {

class Boss : public HaveDirection<Enemy> {
public:
    Boss();
};

} // namespace trenzel::stage1
