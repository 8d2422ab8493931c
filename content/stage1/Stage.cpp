/*
 * Constructing the stage sets the camera range, starts the music and installs the background.
 * Scenes are made later, on request, by an index into one list of types, so reordering that list
 * changes which scene an index gives.
 */
#include "content/stage1/Stage.h"

#include "content/stage1/Boss.h"
#include "content/stage1/Scene1.h"
#include "content/stage1/Scene2.h"
#include "content/stage1/Scene3.h"
#include "render/Stage1Background.h"
#include "world/IGame.h"

namespace trenzel::stage1 {

Stage::Stage()
{
    getGame().setCameraRange(vesk::vector4(0, 50, 0, 0), vesk::vector4(0, -50, 0, 0));
    playMusic("stage1.ogg");
    setBackground(new Background);
}

SceneBase* Stage::createScene(int index)
{
    return sceneFromTable<Scene1, Scene2, Scene3, SceneBoss, SceneEnd>(*this, index);
}

SceneBoss::SceneBoss(StageBase& stage)
    : trenzel::SceneBoss(stage, L"\"constructor\"", vesk::vector4(50, 100, 0, 0), vesk::vector4(-50, -100, 0, 0), false)
{
}

GameObject* SceneBoss::createBoss() { return new Boss; }

} // namespace trenzel::stage1
