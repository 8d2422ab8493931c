/*
 * Sets up stage 4's scroll, debris drift, music and background when the stage is built, and hands
 * out its scenes by index. The boss scene passes its title and camera limits to its base class,
 * sets its own scroll and supplies the boss through createBoss.
 */
#include "content/stage4/Stage.h"

#include "content/stage4/Boss.h"
#include "content/stage4/Scene1.h"
#include "content/stage4/Scene2.h"
#include "content/stage4/Scene3.h"
#include "content/stage4/Scene4.h"
#include "render/Stage4Background.h"
#include "world/IGame.h"

namespace trenzel::stage4 {

const vesk::vector4 Stage::scroll(-0.6f, 0, 0, 0);
const vesk::vector4 Stage::drift(0, -0.02f, 0, 0);

Stage::Stage()
{
    setScrollVelocity(scroll);
    setDebrisDrift(drift);
    // Both limits are zero, which leaves the camera no range; the boss scene brings its own
    // limits.
    getGame().setCameraRange(vesk::vector4(0, 0, 0, 0), vesk::vector4(0, 0, 0, 0));
    playMusic("stage4.ogg");
    setBackground(new Background);
}

SceneBase* Stage::createScene(int index)
{
    return sceneFromTable<Scene1, Scene2, Scene3, Scene4, SceneBoss, SceneEnd>(*this, index);
}

const vesk::vector4 SceneBoss::scroll(0, -0.4f, 0, 0);
const vesk::vector4 SceneBoss::cameraMax(40, 30, 0, 0);
const vesk::vector4 SceneBoss::cameraMin(-40, -30, 0, 0);

SceneBoss::SceneBoss(StageBase& stage) : trenzel::SceneBoss(stage, L"\"thread\"", cameraMax, cameraMin, true)
{
    setScrollVelocity(scroll);
}

GameObject* SceneBoss::createBoss() { return new Boss; }

} // namespace trenzel::stage4
