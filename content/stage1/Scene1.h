#pragma once

#include "content/stage1/Scene.h"

namespace trenzel::stage1 {

// Fighter lines and formations among drifting blocks; 3120 frames.
class Scene1 : public Scene {
public:
    static constexpr int lastFrame = 3120;
    explicit Scene1(StageBase& stage) : Scene(stage) {}

protected:
    void step(int frame) override;
};

} // namespace trenzel::stage1
