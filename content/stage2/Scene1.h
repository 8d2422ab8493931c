#pragma once

#include "content/stage2/Scene.h"

namespace trenzel::stage2 {

// The world stands still: blocks fall past from above while fighters dash in from the left,
// then a heavy fighter and missile shells; 900 frames.
class Scene1 : public Scene {
public:
    static constexpr int lastFrame = 900;
    explicit Scene1(StageBase& stage) : Scene(stage) {}

protected:
    void step(int frame) override;
};

} // namespace trenzel::stage2
