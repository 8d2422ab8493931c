#pragma once
// Stage 5, to "stage5.ogg": the last stage. The world stands still and the debris falls; the
// field is dark until the boss "main" brings its hall. Scene1, the boss scene and the end scene,
// after which an all-stages game reaches its ending.

#include "content/SceneBoss.h"
#include "content/StageBase.h"

namespace trenzel::stage5 {

class Stage : public StageBase {
public:
    static const vesk::vector4 drift;
    static const vesk::vector4 cameraMax;
    static const vesk::vector4 cameraMin;
    static constexpr int sceneBoss = 2;
    static constexpr int sceneEnd = 3;
    Stage();
    SceneBase* createScene(int index) override;
};

// Frame 0: the field is cleared and the warning shows "main" while the stage music plays on;
// frame 200: the boss's hall replaces the dark; frame 260: the boss and the score lock. The
// scene ends when the boss is dead: the field cleared, the lock off, the music fading.
class SceneBoss : public trenzel::SceneBoss {
public:
    static constexpr int backgroundFrame = 200;
    static constexpr int bossFrame = 260;
    explicit SceneBoss(StageBase& stage);

protected:
    void step(int frame) override;
    GameObject* createBoss() override;
};

// Frame 1: the hall starts to fade; frame 180: the stage result; frame 700: the end.
class SceneEnd : public trenzel::SceneEnd {
public:
    static constexpr int fadeFrame = 1;
    static constexpr int resultFrame = 180;
    explicit SceneEnd(StageBase& stage) : trenzel::SceneEnd(stage, fadeFrame, resultFrame) {}
};

} // namespace trenzel::stage5
