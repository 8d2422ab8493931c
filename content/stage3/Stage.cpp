/*
 * Sets up the vertical stage and names its scenes: the constructor gives the world its scroll,
 * debris drift, music and backdrop, and createScene picks a scene type by its place in a list.
 */
#include "content/stage3/Stage.h"

#include "content/stage3/Boss.h"
#include "content/stage3/Scene1.h"
#include "content/stage3/Scene2.h"
#include "content/stage3/Scene3.h"
#include "content/stage3/Scene4.h"
#include "render/Stage3Background.h"
#include "world/IGame.h"

namespace trenzel::stage3 {

const vesk::vector4 Stage::scroll(0, 0.4f, 0, 0);
const vesk::vector4 Stage::drift(0, -0.01f, 0, 0);

Stage::Stage()
{
    setScrollVelocity(scroll);
    setDebrisDrift(drift);
    // Maximum and minimum are both zero, which leaves the camera no range until a scene such as
    // SceneBoss brings one.
    getGame().setCameraRange(vesk::vector4(0, 0, 0, 0), vesk::vector4(0, 0, 0, 0));
    playMusic("stage3.ogg");
    setBackground(new Background);
}

SceneBase* Stage::createScene(int index)
{
    return sceneFromTable<Scene1, Scene2, Scene3, Scene4, SceneBoss, SceneEnd>(*this, index);
}

const vesk::vector4 SceneBoss::cameraMax(40, 20, 0, 0);
const vesk::vector4 SceneBoss::cameraMin(-40, -20, 0, 0);

SceneBoss::SceneBoss(StageBase& stage) : trenzel::SceneBoss(stage, L"\"iterator\"", cameraMax, cameraMin, true) {}

GameObject* SceneBoss::createBoss() { return new Boss; }

} // namespace trenzel::stage3
