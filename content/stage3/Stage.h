#pragma once
// Stage 3, to "stage3.ogg": the vertical stage. The world scrolls upwards past the ship, the
// debris drifts down, and each scene turns its own field. Scene1 to Scene4, the boss "iterator"
// and the end scene.

#include "content/SceneBoss.h"
#include "content/StageBase.h"

namespace trenzel::stage3 {

class Stage : public StageBase {
public:
    static const vesk::vector4 scroll;
    static const vesk::vector4 drift;
    Stage();
    SceneBase* createScene(int index) override;
};

// Clears the field when the boss dies. The arena is wider than it is tall, so the camera may
// follow the ships a little sideways and less up and down.
class SceneBoss : public trenzel::SceneBoss {
public:
    static const vesk::vector4 cameraMax;
    static const vesk::vector4 cameraMin;
    explicit SceneBoss(StageBase& stage);

protected:
    GameObject* createBoss() override;
};

} // namespace trenzel::stage3
