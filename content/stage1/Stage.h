#pragma once
// Stage 1: Scene1, Scene2, Scene3, the boss scene and the end scene, to "stage1.ogg".

#include "content/SceneBoss.h"
#include "content/StageBase.h"

namespace trenzel::stage1 {

class Stage : public StageBase {
public:
    Stage();
    SceneBase* createScene(int index) override;
};

class SceneBoss : public trenzel::SceneBoss {
public:
    explicit SceneBoss(StageBase& stage);

protected:
    GameObject* createBoss() override;
};

} // namespace trenzel::stage1
