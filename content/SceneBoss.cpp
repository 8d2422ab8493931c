/*
 * Drives the boss fight and the result wait after it from the scene's frame number. The boss is
 * made once, then checked on each later frame until its death ends the scene. The score lock set
 * with the boss is released in the branch that calls end().
 */
#include "content/SceneBoss.h"

#include "content/Effects.h"
#include "content/EnemyOperations.h"
#include "content/StageMusic.h"
#include "media/Audio.h"
#include "render/BackgroundBase.h"
#include "world/IGame.h"

namespace trenzel {

SceneBoss::SceneBoss(StageBase& stage, std::wstring title, const vesk::vector4& cameraMax,
                     const vesk::vector4& cameraMin, bool clearAtEnd)
    : SceneBase(stage), title_(std::move(title)), cameraMax_(cameraMax), cameraMin_(cameraMin), clearAtEnd_(clearAtEnd)
{
}

void SceneBoss::step(int frame)
{
    IGame& game = getGame();
    if (frame == 0) {
        destroyAllEnemies();
        fadeOutMusic(2500);
        warning(title_);
    }
    if (frame == 200) {
        stopFadingMusic();
        music_ = playStageMusic("boss.ogg");
        boss_ = createBoss();
        game.setScoreLocked(true);
        game.setCameraRange(cameraMax_, cameraMin_);
    }
    // The test starts after frame 200 because boss_ is null until then. If createBoss() returns
    // null, the scene ends on the next frame.
    if (frame > 200 && (!boss_ || boss_->isKilled())) {
        game.setScoreLocked(false);
        fadeOutMusic(3000);
        if (clearAtEnd_)
            destroyAllEnemies();
        boss_ = nullptr;
        end();
    }
}

void SceneEnd::startFade()
{
    if (BackgroundBase* background = getStage().getBackground())
        background->fadeOut();
}

void SceneEnd::step(int frame)
{
    if (frame == 240) {
        startFade();
        getGame().showStageResult();
    }
    if (frame == 700)
        end();
}

} // namespace trenzel
