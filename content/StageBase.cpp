/*
 * Runs a stage as a chain of scenes, and a scene as a script stepped once per update. The stage
 * watches its current scene, counts on when that is killed and asks createScene for the next; a
 * null answer ends the stage. A scene that calls end() is killed, which is what moves the stage
 * on.
 */
#include "content/StageBase.h"

#include "content/StageMusic.h"
#include "render/BackgroundBase.h"
#include "world/DebugText.h"
#include "world/IGame.h"
#include "world/IMessageServer.h"
#include "world/Message.h"

namespace trenzel {

StageBase::StageBase() : random_(new vesk::Random(1)) {}

void StageBase::onUpdate(UpdateMessage* message)
{
    Optional::onUpdate(message);
    ++frame_;
    if (scene_ && scene_->isKilled()) {
        ++sceneIndex_;
        scene_ = nullptr;
    }
    // Reached on the first update and again right after a scene is dropped, so the successor is
    // made in the same update.
    if (!scene_) {
        scene_ = createScene(sceneIndex_);
        if (!scene_) {
            music_.reset();
            getMessageServer()->sendKill(this, this);
            getGame().clearStage();
        }
    }
}

bool StageBase::call(const std::string& name, const boost::any& argument)
{
    if (name == "setSceneCount") {
        // boost::any_cast throws when the argument holds anything but an int.
        sceneIndex_ = boost::any_cast<int>(argument);
        return true;
    }
    return Optional::call(name, argument);
}

std::string StageBase::toString()
{
    return Optional::toString() + debugText("frame: %d\nscene: %d\n", frame_, sceneIndex_);
}

void StageBase::setBackground(BackgroundBase* background) { backgroundId_ = background ? background->getId() : 0; }

BackgroundBase* StageBase::getBackground()
{
    if (!backgroundId_)
        return nullptr;
    // Looked up by id on each call, since a stored pointer could outlive the background.
    GameObject* o = getGame().findObject(backgroundId_);
    return o && !o->isKilled() ? dynamic_cast<BackgroundBase*>(o) : nullptr;
}

void StageBase::playMusic(const std::string& name) { music_ = playStageMusic(name); }

float StageBase::random() { return static_cast<float>(random_->nextReal()); }

void SceneBase::onUpdate(UpdateMessage* message)
{
    Optional::onUpdate(message);
    if (ended_)
        return;
    step(frame_);
    ++frame_;
}

std::string SceneBase::toString() { return Optional::toString() + debugText("frame: %d\n", frame_); }

void SceneBase::end()
{
    if (ended_)
        return;
    // Set before the Kill is sent, so calling end() twice sends one Kill.
    ended_ = true;
    getMessageServer()->sendKill(this, this);
}

} // namespace trenzel
