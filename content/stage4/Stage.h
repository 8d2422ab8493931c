#pragma once
// Stage 4, to "stage4.ogg": the machine hall. The world scrolls to the left past a floor and a
// ceiling of slabs (the scenes slow it to −0.5), the debris sinks, and the hall's machinery
// reshapes the field: gears turn with the lifts and slides that drive them, lasers warm where
// the player can see them, and lifts close half the hall. Scene1 to Scene3 follow the scroll,
// Scene4 rises through a shaft of turtles, then the boss "thread" and the end scene.

#include "content/SceneBoss.h"
#include "content/StageBase.h"

namespace trenzel::stage4 {

class Stage : public StageBase {
public:
    static const vesk::vector4 scroll;
    static const vesk::vector4 drift;
    Stage();
    SceneBase* createScene(int index) override;
};

// The fight goes on rising through the shaft; the field is cleared when the boss dies. The
// camera may follow the ships a little either way: the arms sweep wide.
class SceneBoss : public trenzel::SceneBoss {
public:
    static const vesk::vector4 scroll;
    static const vesk::vector4 cameraMax;
    static const vesk::vector4 cameraMin;
    explicit SceneBoss(StageBase& stage);

protected:
    GameObject* createBoss() override;
};

} // namespace trenzel::stage4
