/*
 * Runs the boss fight and the closing scene as frame scripts: each step compares the scene's frame
 * with set marks and acts on an exact match. SceneBoss keeps the boss its subclass creates and
 * polls it until it is killed, then undoes the score lock and ends. SceneEnd waits on nothing but
 * the frame count.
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

SceneBoss::SceneBoss(StageBase& stage, std::wstring title, int bossFrame)
    : SceneBase(stage), title_(std::move(title)), bossFrame_(bossFrame), bossMusic_(false), setsCamera_(false),
      clearAtEnd_(true)
{
}

void SceneBoss::step(int frame)
{
    IGame& game = getGame();
    if (frame == 0) {
        destroyAllEnemies();
        if (bossMusic_)
            fadeOutMusic(2500);
        warning(title_);
    }
    if (frame == bossFrame_) {
        if (bossMusic_) {
            stopFadingMusic();
            music_ = playStageMusic("boss.ogg");
        }
        boss_ = createBoss();
        game.setScoreLocked(true);
        if (setsCamera_)
            game.setCameraRange(cameraMax_, cameraMin_);
    }
    // The > keeps this from running before createBoss has had its turn, while boss_ is still null.
    // A null result from createBoss counts as a dead boss, so the scene then ends on the next
    // step.
    if (frame > bossFrame_ && (!boss_ || boss_->isKilled())) {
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
    if (frame == fadeFrame_)
        startFade();
    if (frame == resultFrame_)
        getGame().showStageResult();
    if (frame == lastFrame)
        end();
}

} // namespace trenzel
