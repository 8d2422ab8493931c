#pragma once
// Stage 2, to "stage2.ogg": the world stands still until the scenes' scrollers move it. Scene1,
// Scene2, the boss "function" and the end scene.

#include "content/SceneBoss.h"
#include "content/StageBase.h"

namespace trenzel::stage2 {

class Stage : public StageBase {
public:
    Stage();
    SceneBase* createScene(int index) override;
};

// Clears the field when the boss dies. The camera may follow the ships a little during the
// fight, which is fought in a corridor of terrain.
class SceneBoss : public trenzel::SceneBoss {
public:
    static const vesk::vector4 cameraMax;
    static const vesk::vector4 cameraMin;
    explicit SceneBoss(StageBase& stage);

protected:
    GameObject* createBoss() override;
};

} // namespace trenzel::stage2
