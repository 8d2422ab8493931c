#pragma once
// A stage runs its table of scenes one after the other; a scene is a script of its own frames.
// Every script of a stage draws from the stage's generator, seeded with 1 whenever a stage is
// built, so a stage replays the same from the same inputs.

#include <string>

#include <boost/any.hpp>

#include "media/IMusic.h"
#include "vesk/Object.h"
#include "vesk/Random.h"
#include "world/Optional.h"

namespace trenzel {

class BackgroundBase;
class UpdateMessage;

class SceneBase;

class StageBase : public Optional {
public:
    StageBase();

    // The scene of that index, or null when the table has no more.
    virtual SceneBase* createScene(int index) = 0;

    void onUpdate(UpdateMessage* message) override;
    // "setSceneCount" (int): the next scene created is that one.
    bool call(const std::string& name, const boost::any& argument) override;
    std::string toString() override;

    // u uniform in [0, 1) from the stage's generator.
    float random();
    // 2 × (u − 0.5).
    float signedRandom() { return 2.0f * (random() - 0.5f); }

    int getFrame() const { return frame_; }
    int getSceneIndex() const { return sceneIndex_; }
    SceneBase* getScene() const { return scene_; }

    // The background the stage made, which the end scene fades out. The game owns it and it
    // destroys itself when faded, so the stage only remembers its id.
    void setBackground(BackgroundBase* background);
    // Null when the stage has none or it is gone.
    BackgroundBase* getBackground();

protected:
    // The stage's music, played endlessly. The stage lets go of it when its table is over,
    // before the next stage starts its own: dropping a piece stops whatever plays, and the
    // stage object itself goes only a step after the next one has begun.
    void playMusic(const std::string& name);

private:
    vesk::Ref<IMusic> music_;
    unsigned backgroundId_ = 0;
    int frame_ = 0;
    int sceneIndex_ = 1;
    SceneBase* scene_ = nullptr;
    vesk::Ref<vesk::IRandom> random_;
};

class SceneBase : public Optional {
public:
    explicit SceneBase(StageBase& stage) : stage_(stage) {}

    // step(frame), then frame += 1: the first step is frame 0.
    void onUpdate(UpdateMessage* message) override;
    std::string toString() override;

    int getFrame() const { return frame_; }
    StageBase& getStage() { return stage_; }

protected:
    virtual void step(int frame) = 0;
    // Sends Kill to itself: the stage moves on the frame after.
    void end();
    float random() { return stage_.random(); }
    float signedRandom() { return stage_.signedRandom(); }

private:
    StageBase& stage_;
    int frame_ = 0;
    // The script stops at its end even if an update comes before its Kill is handled.
    bool ended_ = false;
};

// A stage's table of scenes: the index-th of the types (from 1), made for the stage, or null past
// the last.
template <class... Scenes, class Stage>
SceneBase* sceneFromTable(Stage& stage, int index)
{
    int i = 0;
    SceneBase* made = nullptr;
    ((made = ++i == index ? static_cast<SceneBase*>(new Scenes(stage)) : made), ...);
    return made;
}

// The game's stage object for stage 1 to 5, or null for a stage that is not built yet.
StageBase* createStageObject(int stage);

} // namespace trenzel
