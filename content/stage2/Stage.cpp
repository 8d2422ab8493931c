/*
 * Sets up a stage that starts at rest under a pinned camera and hands out its scenes by index; the
 * boss scene gives its base a camera range of 40 up and down.
 */
#include "content/stage2/Stage.h"

#include "content/stage2/Boss.h"
#include "content/stage2/Scene1.h"
#include "content/stage2/Scene2.h"
#include "render/Stage2Background.h"
#include "world/IGame.h"

namespace trenzel::stage2 {

Stage::Stage()
{
    // Scrollers add their share to the current velocity and later subtract it, so a leftover here
    // would stay as drift.
    setScrollVelocity(vesk::vector4(0, 0, 0, 0));
    getGame().setCameraRange(vesk::vector4(0, 0, 0, 0), vesk::vector4(0, 0, 0, 0));
    playMusic("stage2.ogg");
    setBackground(new Background);
}

SceneBase* Stage::createScene(int index)
{
    return sceneFromTable<Scene1, Scene2, SceneBoss, SceneEnd>(*this, index);
}

const vesk::vector4 SceneBoss::cameraMax(0, 40, 0, 0);
const vesk::vector4 SceneBoss::cameraMin(0, -40, 0, 0);

SceneBoss::SceneBoss(StageBase& stage) : trenzel::SceneBoss(stage, L"\"function\"", cameraMax, cameraMin, true) {}

GameObject* SceneBoss::createBoss() { return new Boss; }

} // namespace trenzel::stage2
