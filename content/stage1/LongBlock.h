#pragma once
// Stage 1's tall obstacle: turns about z and creeps to the left.

#include "content/BasicEnemy.h"
#include "world/HaveSpinAttrib.h"

namespace trenzel::stage1 {

class LongBlock : public HaveSpinAttrib<Enemy> {
public:
    LongBlock();
    void onUpdate(UpdateMessage* message) override;
    void onDestroy(DestroyMessage* message) override;
};

} // namespace trenzel::stage1
