/*
 * Sets the stage's scroll, drift, camera range and music, then supplies its scenes by index. The
 * boss scene adds the change of background to the shared boss schedule.
 */
#include "content/stage5/Stage.h"

#include "content/stage5/Boss.h"
#include "content/stage5/Scene1.h"
#include "render/Stage5Background.h"
#include "world/IGame.h"

namespace trenzel::stage5 {

const vesk::vector4 Stage::drift(0, -0.01f, 0, 0);
const vesk::vector4 Stage::cameraMax(50, 50, 0, 0);
const vesk::vector4 Stage::cameraMin(-50, -50, 0, 0);

Stage::Stage()
{
    setScrollVelocity(vesk::vector4(0, 0, 0, 0));
    setDebrisDrift(drift);
    getGame().setCameraRange(cameraMax, cameraMin);
    playMusic("stage5.ogg");
}

SceneBase* Stage::createScene(int index)
{
    // Scene numbers start at 1 and follow the type list below, so reordering it means changing
    // these constants too.
    static_assert(sceneBoss == 2 && sceneEnd == 3, "the places of the table");
    return sceneFromTable<Scene1, SceneBoss, SceneEnd>(*this, index);
}

SceneBoss::SceneBoss(StageBase& stage) : trenzel::SceneBoss(stage, L"\"main\"", bossFrame) {}

void SceneBoss::step(int frame)
{
    // 60 frames before the boss, so the hall is there first.
    if (frame == backgroundFrame)
        getStage().setBackground(new Background);
    trenzel::SceneBoss::step(frame);
}

GameObject* SceneBoss::createBoss() { return new Boss(getStage()); }

} // namespace trenzel::stage5
