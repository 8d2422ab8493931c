#pragma once

#include "content/stage1/Scene.h"

namespace trenzel::stage1 {

// Long blocks with shells among them, and medium blocks; 2700 frames.
class Scene2 : public Scene {
public:
    static constexpr int lastFrame = 2700;
    explicit Scene2(StageBase& stage) : Scene(stage) {}

protected:
    void step(int frame) override;

private:
    int longBlocks_ = 0;
};

} // namespace trenzel::stage1
